// What the POSIX and the Windows implementations share.

#include "fileio/file_io.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fileio/file_io_internal.h"

namespace tavrino {
namespace {

bool fail_next_save = false;
std::vector<std::string>* save_steps = nullptr;

}  // namespace

std::string_view FailureHeadline(FileStatus status) {
  return status == FileStatus::kWriteFailed ? "Error write file" : "Error open file";
}

std::string FailureDetail(const FileResult& result) { return result.path + ": " + result.reason; }

FileResult InputFile::OpenStandardInput() {
  Close();
  const FileResult result = ReadStandardInput(read_);
  bytes_ = read_;
  return result;
}

FileResult SaveFileSafely(const std::string& path, std::string_view bytes) {
  StagedSave staged;
  const auto write = [bytes](const PutPiece& put) { put(bytes); };
  if (FileResult staging = StageSave(path, write, staged); !staging.ok()) return staging;
  FileResult finished = FinishSave(staged, bytes);
  if (finished.ok()) SyncFolderOfSave(staged);
  return finished;
}

struct FileSaves::Staged {
  StagedSave save;
  std::string bytes;  // for a target that takes them itself
};

FileSaves::FileSaves() = default;

FileSaves::~FileSaves() {
  for (Staged& staged : staged_) DropSave(staged.save);
}

FileResult FileSaves::Stage(const std::string& path, std::string_view bytes) {
  return Stage(path, [bytes](const PutPiece& put) { put(bytes); });
}

FileResult FileSaves::Stage(const std::string& path, const WritePieces& write) {
  Staged staged;
  FileResult result = StageSave(path, write, staged.save);
  if (!result.ok()) return result;
  if (staged.save.temporary.empty()) {
    write([&staged](std::string_view piece) { staged.bytes.append(piece); });
  }
  staged_.push_back(std::move(staged));
  return result;
}

void FileSaves::StageStandardOutput(std::string_view bytes) {
  Staged staged;
  staged.save.path = kStandardStream;
  staged.save.standard_output = true;
  staged.bytes.assign(bytes);
  staged_.push_back(std::move(staged));
}

FileResult FileSaves::Commit() {
  // Every temporary file is on disk before the first target is touched; their flushes, started
  // as each was staged, have run side by side.
  FileResult result{FileStatus::kDone, {}, {}};
  for (Staged& staged : staged_) {
    if (result.ok()) result = SyncSave(staged.save);
  }
  // A write into a device or a pipe can fail late (a full device, a reader gone); a rename on
  // one volume hardly can. So the writes go first, while every file is still as it was.
  std::vector<const StagedSave*> renamed;
  for (const bool renames : {false, true}) {
    for (Staged& staged : staged_) {
      if (staged.save.temporary.empty() == renames) continue;
      if (!result.ok()) {
        DropSave(staged.save);
      } else if (staged.save.standard_output) {
        result = WriteStandardOutput(staged.bytes);
      } else {
        result = FinishSave(staged.save, staged.bytes);
        if (result.ok() && renames) renamed.push_back(&staged.save);
      }
    }
  }
  // Once per folder, after its last rename; also when a later save failed, for those done.
  for (size_t i = 0; i < renamed.size(); ++i) {
    const std::filesystem::path folder = std::filesystem::path(renamed[i]->target).parent_path();
    bool later_in_folder = false;
    for (size_t j = i + 1; j < renamed.size(); ++j) {
      later_in_folder |= std::filesystem::path(renamed[j]->target).parent_path() == folder;
    }
    if (!later_in_folder) SyncFolderOfSave(*renamed[i]);
  }
  staged_.clear();
  return result;
}

void SetSaveFaultForTesting(bool fail_after_write) { fail_next_save = fail_after_write; }

SaveWrite BytesToWrite(size_t size) {
  if (!std::exchange(fail_next_save, false)) return {size, false};
  return {size / 2, true};
}

void RecordSaveStepsForTesting(std::vector<std::string>* steps) { save_steps = steps; }

void NoteSaveStep(std::string_view step) {
  if (save_steps != nullptr) save_steps->emplace_back(step);
}

bool IsOneOutputFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // Paths are UTF-8 inside the program, whatever the system's code page.
  const std::filesystem::path path(std::u8string(a.begin(), a.end()));
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return a == b;
  return std::filesystem::is_regular_file(status) && IsSameFile(a, b);
}

}  // namespace tavrino
