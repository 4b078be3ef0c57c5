// The run-time library's exception classes: the base `Exception` with its
// message, and the errors that the run-time library itself raises.
#pragma once

#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
 public:
  explicit Exception(std::string_view Message) : message_(Message) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A block of memory could not be had.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

// A text that should have been a whole number was not one.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Whole-number text as the run-time library reads it: leading blanks, an
// optional sign, then decimal digits or '$' and hex digits; 32 bits.
// Answers false for anything else (trailing characters included).
bool TryStrToInt(std::string_view S, int& Value);
