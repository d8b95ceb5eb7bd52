// durable-copy: the floor that bench/run-pipeline.sh holds tavrino-cli against.
//
//   durable-copy SOURCE TARGET [SOURCE TARGET ...]
//
// For each pair, copies the bytes of SOURCE to TARGET the way tavrino-cli saves a file: into a
// new file beside TARGET, flushed to the disk (fsync), renamed over TARGET, and the folder
// flushed so that the rename lasts. The bytes pass through one buffer of 128 KiB, as `cat`
// moves them. One process, no parsing: reading, writing and making the files durable is all it
// does.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fd, bytes, size);
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

bool CopyDurably(const char* source, const char* target, std::vector<char>& buffer) {
  const int in = open(source, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const std::string temporary = std::string(target) + ".durable-copy";
  const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = out >= 0;
  ssize_t got = 0;
  while (ok && (got = read(in, buffer.data(), buffer.size())) > 0) {
    ok = WriteAll(out, buffer.data(), static_cast<size_t>(got));
  }
  ok = ok && got == 0;
  close(in);
  if (out >= 0) {
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
  }
  if (!ok || rename(temporary.c_str(), target) != 0) return false;
  const std::string folder = std::filesystem::path(target).parent_path().string();
  const int folder_fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder_fd < 0) return false;
  ok = fsync(folder_fd) == 0;
  return close(folder_fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: durable-copy SOURCE TARGET [SOURCE TARGET ...]\n");
    return 2;
  }
  std::vector<char> buffer(128 * 1024);
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!CopyDurably(argv[i], argv[i + 1], buffer)) {
      std::perror(argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
