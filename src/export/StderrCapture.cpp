/*
 * Points descriptor 2 at an in-memory file for the object's lifetime and reads that file back on
 * request. FSaved keeps the original descriptor for the destructor; -1 means there is nothing to
 * restore.
 */
#include "StderrCapture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace tagmetry::detail {

TStderrCapture::TStderrCapture() {
  // Text buffered before the capture must still go to the old target.
  std::fflush(stderr);
  FSink = ::memfd_create("tagmetry-stderr", MFD_CLOEXEC);
  if (FSink < 0) return;
  FSaved = ::dup(2);
  if (FSaved < 0 || ::dup2(FSink, 2) < 0) {
    if (FSaved >= 0) ::close(FSaved);
    FSaved = -1;
  }
}

TStderrCapture::~TStderrCapture() {
  std::fflush(stderr);
  if (FSaved >= 0) {
    ::dup2(FSaved, 2);
    ::close(FSaved);
  }
  if (FSink >= 0) ::close(FSink);
}

std::string TStderrCapture::Text() const {
  std::fflush(stderr);
  std::string text;
  if (FSink < 0) return text;
  char buf[4096];
  for (off_t at = 0;;) {
    // Descriptor 2 shares its file offset with FSink after dup2; pread leaves that offset alone,
    // so later messages still append.
    const ssize_t n = ::pread(FSink, buf, sizeof buf, at);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

std::string TStderrCapture::SystemError() const {
  const std::string text = Text();
  const std::string mark = "System error = ";
  const auto at = text.rfind(mark);
  if (at == std::string::npos) return {};
  const auto from = at + mark.size();
  const auto end = text.find('\n', from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace tagmetry::detail
