#pragma once

// Shared by the POSIX and the Windows implementations of file_io.h.

#include <string>
#include <string_view>

#include "fileio/file_io.h"

namespace tavrino {

// How many bytes of a piece of `size` bytes a save writes to its temporary file: normally all.
// Once after SetSaveFaultForTesting(true), only the first half, and the save must then fail as
// on a full disk.
struct SaveWrite {
  size_t size = 0;
  bool disk_full = false;
};
SaveWrite BytesToWrite(size_t size);

// Called once a save has taken `step` (one of those RecordSaveStepsForTesting names).
void NoteSaveStep(std::string_view step);

#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// A save between its steps.
struct StagedSave {
  std::string path;      // as the caller gave it, for the result
  NativePath target;     // what is replaced or written into: the file a link names
  NativePath temporary;  // the temporary file with the bytes; empty when the target takes them
  bool standard_output = false;
#ifndef _WIN32
  int unsynced = -1;  // the temporary file, open until its bytes are on disk
#endif
};

// The first step of a save: checks that the target can be replaced and writes the pieces that
// `write` hands over to a
// temporary file beside it, whose flush to disk it starts. A target that is not a regular file
// is only looked at (`write` is not called): it takes the bytes in FinishSave. On failure nothing
// is left behind.
FileResult StageSave(const std::string& path, const WritePieces& write, StagedSave& staged);

// Waits until the bytes of the temporary file are on disk. Several staged saves are flushed
// together when each is staged before the first of them is synced. On failure the temporary
// file is removed.
FileResult SyncSave(StagedSave& staged);

// The temporary file, synced, replaces the target, or the target takes `bytes` (which must be
// those that StageSave was given). On failure the temporary file is removed.
FileResult FinishSave(StagedSave& staged, std::string_view bytes);

// Makes the replacement of the target by FinishSave survive a crash, where that takes a step of
// its own; one step serves every save into the same folder finished before it.
void SyncFolderOfSave(const StagedSave& staged);

// Removes the temporary file of a save that is not to be finished.
void DropSave(StagedSave& staged);

}  // namespace tavrino
