/*
 * Checks the start test from three sides: its answers, its reach and its behaviour when a read
 * throws. One table of patched sectors feeds both the answer test and the reach test, which copies
 * the sectors up against an unreadable page. The fault test goes past DetectFileType to the
 * template beneath it, because only the template accepts a cursor that can throw. Throughout, the
 * output string is given a known value where a false answer must leave it alone.
 */
#include "detect/filedet.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "detect/filedet_steps.h"

namespace {

// A 512-byte sector of zeros with byte runs written at given offsets.
struct Patch {
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

// The length comes from strlen, so a pattern that contains a zero byte has to go through Bytes
// instead.
Patch Text(std::size_t offset, const char* text) {
  return {offset, std::vector<std::uint8_t>(text, text + std::strlen(text))};
}
// Takes ints so that the tables can list plain hex values; each is cut to its low 8 bits.
Patch Bytes(std::size_t offset, std::initializer_list<int> bytes) {
  Patch p{offset, {}};
  for (int b : bytes) p.bytes.push_back(static_cast<std::uint8_t>(b));
  return p;
}

std::vector<std::uint8_t> MakeSector(const std::vector<Patch>& patches, std::uint8_t fill = 0) {
  std::vector<std::uint8_t> sector(512, fill);
  // Patches are applied in order, so a later one wins where two overlap. Nothing checks the range:
  // offset plus length must stay within 512.
  for (const Patch& p : patches) std::memcpy(sector.data() + p.offset, p.bytes.data(), p.bytes.size());
  return sector;
}

// One row of the table; the name appears in the failure message through SCOPED_TRACE.
struct Case {
  const char* name;
  std::vector<Patch> patches;
  const char* kind;  // nullptr: no start
};

// The whole start test: every kind, the near misses of every step, the order.
const std::vector<Case>& Cases() {
  // Built on the first call and then shared by reference. Rows whose names say "beats", "before"
  // or "falls_through" hold two patterns or a near miss, and pin the order of the steps: a new
  // step put in the wrong place shows up there.
  static const std::vector<Case> cases = {
      {"jpg_app0", {Bytes(0, {0xFF, 0xD8, 0xFF, 0xE0})}, "JPG"},
      {"jpg_app1", {Bytes(0, {0xFF, 0xD8, 0xFF, 0xE1})}, "JPG"},
      {"jpg_dqt_is_no_start", {Bytes(0, {0xFF, 0xD8, 0xFF, 0xDB})}, nullptr},
      {"jpg_e2_is_no_start", {Bytes(0, {0xFF, 0xD8, 0xFF, 0xE2})}, nullptr},
      {"jpg_wrong_second_byte", {Bytes(0, {0xFF, 0xD9, 0xFF, 0xE0})}, nullptr},
      {"jpg_beats_canon_text", {Bytes(0, {0xFF, 0xD8, 0xFF, 0xE1}), Text(250, "Canon EOS-1D")}, "JPG"},
      {"non_jpg_ffd8ff_falls_through", {Bytes(0, {0xFF, 0xD8, 0xFF, 0xDB}), Text(4, "moov")}, "MOV"},

      {"crw_ii", {Text(0, "II"), Bytes(2, {1, 2, 3, 4}), Text(6, "HEAPCCDR")}, "CRW"},
      {"crw_mm", {Text(0, "MM"), Bytes(2, {9, 9, 9, 9}), Text(6, "HEAPCCDR")}, "CRW"},
      {"crw_mixed_byte_order_mark", {Text(0, "IM"), Text(6, "HEAPCCDR")}, nullptr},
      {"crw_lower_case_heap", {Text(0, "II"), Text(6, "heapccdr")}, nullptr},
      {"crw_heap_one_byte_off", {Text(0, "II"), Text(6, "HEAPCCDX")}, nullptr},

      {"canon_text_alone", {Text(250, "Canon EOS-1D")}, "CRW"},
      {"canon_text_at_249", {Text(249, "Canon EOS-1D")}, nullptr},
      {"canon_text_at_251", {Text(251, "Canon EOS-1D")}, nullptr},
      {"canon_text_other_case", {Text(250, "CANON EOS-1D")}, nullptr},
      {"canon_beats_bmp", {Text(0, "BM"), Text(250, "Canon EOS-1D")}, "CRW"},
      {"canon_beats_gif", {Text(0, "GIF89a"), Text(250, "Canon EOS-1D")}, "CRW"},
      {"canon_beats_tif", {Bytes(0, {0x49, 0x49, 0x2A, 0x00}), Text(250, "Canon EOS-1D")}, "CRW"},
      {"canon_beats_png", {Bytes(0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), Text(250, "Canon EOS-1D")}, "CRW"},
      {"canon_beats_riff", {Text(0, "RIFF"), Text(8, "WAVE"), Text(250, "Canon EOS-1D")}, "CRW"},
      {"canon_beats_mov", {Text(4, "moov"), Text(250, "Canon EOS-1D")}, "CRW"},

      {"bmp", {Text(0, "BM"), Bytes(2, {0x36, 0x10, 0x0E, 0x00})}, "BMP"},
      {"bmp_nonzero_byte_6", {Text(0, "BM"), Bytes(6, {1})}, nullptr},
      {"bmp_nonzero_byte_9", {Text(0, "BM"), Bytes(9, {1})}, nullptr},
      {"bmp_lower_case", {Text(0, "bm")}, nullptr},

      {"gif87a", {Text(0, "GIF87a")}, "GIF"},
      {"gif89a", {Text(0, "GIF89a")}, "GIF"},
      {"gif88a", {Text(0, "GIF88a")}, nullptr},
      {"gif89b", {Text(0, "GIF89b")}, nullptr},

      {"tif_little_endian", {Bytes(0, {0x49, 0x49, 0x2A, 0x00})}, "TIF"},
      {"tif_big_endian", {Bytes(0, {0x4D, 0x4D, 0x00, 0x2A})}, "TIF"},
      {"tif_ii_with_big_endian_42", {Bytes(0, {0x49, 0x49, 0x00, 0x2A})}, nullptr},
      {"tif_mm_with_little_endian_42", {Bytes(0, {0x4D, 0x4D, 0x2A, 0x00})}, nullptr},
      {"ii_falls_through_to_mov", {Bytes(0, {0x49, 0x49, 0x00, 0x2A}), Text(4, "moov")}, "MOV"},
      {"mm_falls_through_to_mov", {Bytes(0, {0x4D, 0x4D, 0x2A, 0x00}), Text(4, "moov")}, "MOV"},

      {"png", {Bytes(0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})}, "PNG"},
      {"png_last_byte_wrong", {Bytes(0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0B})}, nullptr},

      {"riff_wave", {Text(0, "RIFF"), Bytes(4, {1, 2, 3, 4}), Text(8, "WAVE")}, "WAV"},
      {"riff_avi", {Text(0, "RIFF"), Text(8, "AVI ")}, "AVI"},
      {"riff_avix", {Text(0, "RIFF"), Text(8, "AVIX")}, "RIFF"},
      {"riff_other_form", {Text(0, "RIFF"), Text(8, "WEBP")}, "RIFF"},
      {"riff_wave_lower_case", {Text(0, "RIFF"), Text(8, "wave")}, "RIFF"},
      {"riff_before_mov", {Text(0, "RIFF"), Text(4, "moov")}, "RIFF"},
      {"riff_lower_case", {Text(0, "riff"), Text(8, "WAVE")}, nullptr},

      {"mov", {Bytes(0, {0x00, 0x00, 0x12, 0x34}), Text(4, "moov")}, "MOV"},
      {"mov_any_first_bytes", {Bytes(0, {0xAA, 0xBB, 0xCC, 0xDD}), Text(4, "moov")}, "MOV"},
      {"mov_upper_case", {Bytes(4, {0x4D, 0x4F, 0x4F, 0x56})}, nullptr},
      {"mov_at_offset_5", {Text(5, "moov")}, nullptr},

      {"all_zero", {}, nullptr},
  };
  return cases;
}

TEST(DetectFileType, AnswersEveryCaseOfTheStartTest) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> sector = MakeSector(c.patches);
    // A value that is no file kind, so that a write to the string on a false answer is noticed.
    std::string ext = "unchanged";
    const bool found = DetectFileType(sector.data(), ext);
    if (c.kind) {
      EXPECT_TRUE(found);
      EXPECT_EQ(ext, c.kind);
    } else {
      EXPECT_FALSE(found);
      EXPECT_EQ(ext, "unchanged");
    }
  }
}

TEST(DetectFileType, FalseAnswerKeepsTheKindOfAnEarlierCall) {
  const std::vector<std::uint8_t> jpg = MakeSector({Bytes(0, {0xFF, 0xD8, 0xFF, 0xE0})});
  const std::vector<std::uint8_t> zeros = MakeSector({});
  std::string ext;
  ASSERT_TRUE(DetectFileType(jpg.data(), ext));
  EXPECT_FALSE(DetectFileType(zeros.data(), ext));
  EXPECT_EQ(ext, "JPG");
}

// Memory of which the 262 bytes before a page that cannot be read are usable:
// a read past offset 261 from `sector` faults.
class GuardedSector {
 public:
  GuardedSector() {
    // Protection works on whole pages, so the size is asked for at run time.
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* m = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<std::uint8_t*>(m);
    // Only the second page is closed; the first stays writable for the tests to fill.
    if (mprotect(base_ + page_, page_, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
    // Puts offset 262 on the first byte of the closed page. With 4096-byte pages the sector begins
    // at 3834, and its offset 261 is byte 4095, the last readable one.
    sector = base_ + page_ - DetectorReadLimit;
  }
  ~GuardedSector() { munmap(base_, 2 * page_); }
  // The object owns the mapping; a copy would unmap the same pages a second time.
  GuardedSector(const GuardedSector&) = delete;
  GuardedSector& operator=(const GuardedSector&) = delete;

  std::uint8_t* sector = nullptr;

 private:
  std::size_t page_ = 0;
  std::uint8_t* base_ = nullptr;
};

TEST(DetectFileType, ReadsNothingPastOffset261) {
  GuardedSector region;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> sector = MakeSector(c.patches);
    // Copies 262 of the 512 bytes, since more would run into the closed page. This replaces the
    // whole readable part, so nothing remains from the case before. For the text at 251 the last
    // letter is cut off, and the answer is still no start.
    std::memcpy(region.sector, sector.data(), DetectorReadLimit);
    std::string ext;
    // A read too far does not fail this line but ends the test process with a signal; the
    // expectation itself checks that the answer is the same as with a full sector.
    EXPECT_EQ(DetectFileType(region.sector, ext), c.kind != nullptr);
  }
  // The longest reach: a full model text that ends on the last readable byte.
  std::memset(region.sector, 0x00, DetectorReadLimit);
  // 250 + 12 = 262, so the final "D" lies at offset 261.
  std::memcpy(region.sector + 250, "Canon EOS-1D", 12);
  std::string ext;
  EXPECT_TRUE(DetectFileType(region.sector, ext));
  EXPECT_EQ(ext, "CRW");
}

// Reads like a byte pointer, but throws when a read reaches `throw_at`, and
// remembers the highest offset it was asked for.
struct FaultingCursor {
  const std::uint8_t* bytes;
  // Distance from the start of the sector, so that throw_at and highest stay absolute offsets
  // however far the cursor has been moved.
  std::size_t base;
  std::size_t throw_at;
  // A pointer, because the steps take cursors by value and make new ones; the copies all report to
  // the same counter.
  std::size_t* highest;

  std::uint8_t operator[](std::size_t i) const {
    const std::size_t offset = base + i;
    // Recorded before the throw, so the offset that faults is counted as well.
    if (offset > *highest) *highest = offset;
    if (offset == throw_at) throw std::runtime_error("fault while reading the sector");
    return bytes[offset];
  }
  // Returns a moved cursor and leaves this one alone: (s + 8)[3] asks for offset 11.
  FaultingCursor operator+(std::size_t n) const { return {bytes, base + n, throw_at, highest}; }
};

TEST(DetectFileType, AFaultDuringTheStepsAnswersFalseAndKeepsExt) {
  // A WAV start, faulting at each byte that its steps read in turn.
  const std::vector<std::uint8_t> wav = MakeSector({Text(0, "RIFF"), Text(8, "WAVE")});
  // Offset 250 belongs to the camera text, which is tested before RIFF even for this sector.
  // Offset 11 is the "E" of "WAVE", the last byte needed before the answer. A fault at an offset
  // that the steps never read would go unnoticed and give true, so the list also shows that these
  // bytes are read.
  for (std::size_t fault : {0u, 1u, 3u, 250u, 8u, 11u}) {
    SCOPED_TRACE(fault);
    std::size_t highest = 0;
    // Differs from the WAV that this sector would give, so a change made before the fault would
    // show.
    std::string ext = "JPG";
    EXPECT_FALSE(filedet_detail::DetectFileTypeAt(FaultingCursor{wav.data(), 0, fault, &highest}, ext));
    EXPECT_EQ(ext, "JPG");
  }
  std::size_t highest = 0;
  std::string ext;
  // 9999 lies beyond the sector and is never reached, so the same cursor now runs through to the
  // normal answer and just records how far the reads went.
  EXPECT_TRUE(filedet_detail::DetectFileTypeAt(FaultingCursor{wav.data(), 0, 9999, &highest}, ext));
  EXPECT_EQ(ext, "WAV");
  EXPECT_LT(highest, DetectorReadLimit);
}

}  // namespace
