// What the POSIX and the Windows implementations share.

#include "fileio/file_io.h"

#include "fileio/file_io_internal.h"

namespace tavrino {
namespace {

bool fail_next_save = false;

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

void SetSaveFaultForTesting(bool fail_after_write) { fail_next_save = fail_after_write; }

bool TakeSaveFault() {
  const bool fail = fail_next_save;
  fail_next_save = false;
  return fail;
}

}  // namespace tavrino
