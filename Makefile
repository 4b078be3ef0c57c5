# The two commands of the README: `make test` and `make run`.
# Both install what is missing, configure and build first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# `make test` also runs the whole suite in a build of its own under
# AddressSanitizer and UndefinedBehaviorSanitizer. It is not optimised
# (Debug): it builds in half the time, and the sanitizers find as much.
SANITIZED_DIR ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: deps configure build configure-sanitized build-sanitized test run bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

configure-sanitized: deps
	@cmake -S . -B $(SANITIZED_DIR) -DCMAKE_BUILD_TYPE=Debug -DTESSALY_ASAN=ON >/dev/null

build-sanitized: configure-sanitized
	@cmake --build $(SANITIZED_DIR) -j $(JOBS)

test: build build-sanitized
	@echo "== the suite in $(BUILD_DIR) ($(BUILD_TYPE))"
	@scripts/run-tests.sh $(BUILD_DIR)
	@echo "== the suite in $(SANITIZED_DIR) (AddressSanitizer and UndefinedBehaviorSanitizer)"
	@scripts/run-tests.sh $(SANITIZED_DIR)

run: build
	@scripts/run-program.sh $(BUILD_DIR)

bench: build
	@scripts/run-benchmarks.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZED_DIR)
