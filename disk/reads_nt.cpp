// Sector reads on the NT family: one kept volume handle, read through the
// transfer buffer in pieces.
#include <algorithm>
#include <cstring>
#include <string>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"

namespace {

// The next read of any drive opens its volume afresh.
void GiveUpHandle(LDiskIOState& s) {
  CloseHandle(s.NtDriveHandle);
  s.NtDriveHandle = INVALID_HANDLE_VALUE;
}

}  // namespace

bool OpenNTDrive(std::uint8_t Drive) {
  LDiskIOState& s = DiskState();
  if (s.NtDriveHandle != INVALID_HANDLE_VALUE && s.NtDriveNumber == Drive && s.NtDriveForRead) return true;
  if (s.NtDriveHandle != INVALID_HANDLE_VALUE) CloseHandle(s.NtDriveHandle);

  const std::string volume = std::string("\\\\.\\") + static_cast<char>(Drive + 64) + ":";
  s.NtDriveHandle = CreateFileA(volume.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  s.NtDriveNumber = Drive;
  s.NtDriveForRead = true;
  // The handle's own refresh: not an answer to the caller, whose buffer is
  // sized from what it was answered itself.
  const bool refreshed = QueryDriveGeometry(Drive, s.NtDriveGeometry);

  // Reads must go by this drive's own sector size. Without a fresh one the
  // record holds nothing or another drive's, so the handle is given up and
  // the next read opens again.
  if (s.NtDriveHandle != INVALID_HANDLE_VALUE && (!refreshed || s.NtDriveGeometry.BytesPerSector == 0))
    GiveUpHandle(s);
  return s.NtDriveHandle != INVALID_HANDLE_VALUE;
}

void NoteAnsweredGeometry(std::uint8_t Drive, bool Answered, const TDriveGeometry& Geo) {
  LDiskIOState& s = DiskState();
  s.AnsweredBytesPerSector[Drive] = Answered ? Geo.BytesPerSector : 0;
  // The held handle was opened on what may now be another medium.
  const TDriveGeometry& held = s.NtDriveGeometry;
  if (s.NtDriveHandle != INVALID_HANDLE_VALUE && s.NtDriveNumber == Drive &&
      (!Answered || Geo.BytesPerSector != held.BytesPerSector || Geo.TotalSectors != held.TotalSectors))
    GiveUpHandle(s);
}

bool ReadSectorsNT(std::uint8_t Drive, std::uint64_t Sector, std::uint16_t Count, void* Buffer) {
  if (!OpenNTDrive(Drive)) return false;
  LDiskIOState& s = DiskState();
  const std::uint32_t S = s.NtDriveGeometry.BytesPerSector;
  // The medium changed since the caller was answered: the caller's buffer
  // is sized for other sectors, so nothing is read, and the next read opens
  // afresh. A caller that never asked goes by the handle's own size.
  const std::optional<std::uint32_t> answered = s.AnsweredBytesPerSector[Drive];
  if (answered && *answered != S) {
    GiveUpHandle(s);
    return false;
  }
  // Pieces of at most 1000 sectors that fit the transfer buffer: sectors
  // above 2048 bytes make smaller pieces, and one above its size cannot be read.
  const std::uint32_t sectorsPerPiece = std::min<std::uint32_t>(1000, TransferBufferSize / S);
  if (sectorsPerPiece == 0) return false;

  const std::uint64_t offset = S * Sector;
  LONG high = static_cast<LONG>(offset >> 32);
  const DWORD low = SetFilePointer(s.NtDriveHandle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;

  // A piece is good only when ReadFile brought all of it; a short piece still
  // lands at its place in Buffer, and nothing after it is written.
  auto* to = static_cast<std::uint8_t*>(Buffer);
  std::uint64_t remaining = std::uint64_t{Count} * S;
  const std::uint32_t maxPiece = sectorsPerPiece * S;
  while (remaining > 0) {
    const auto piece = static_cast<DWORD>(std::min<std::uint64_t>(remaining, maxPiece));
    DWORD got = 0;
    const BOOL ok = ReadFile(s.NtDriveHandle, s.TransferBuffer, piece, &got, nullptr);
    if (ok != FALSE) std::memcpy(to, s.TransferBuffer, got);
    if (ok == FALSE || got != piece) return false;
    to += piece;
    remaining -= piece;
  }
  return true;
}
