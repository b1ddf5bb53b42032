#include "GsfOutput.h"
#include "Writers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>


namespace tagmetry::detail {

namespace {

// libgsf does not always keep the system's reason: its own error text when it
// has one that says more than that a write failed, else the errno of the
// failed call.
std::string FailureReason(GsfOutput* out, int err, const char* fallback) {
  const GError* e = gsf_output_error(out);
  if (err != 0) return std::strerror(err);
  if (e && e->message && *e->message) return e->message;
  return fallback;
}

}  // namespace

void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

void TGsfRef::Close(const std::string& /*path*/) {
  if (!FOut) return;
  // A container closes its sink itself when it is closed.
  errno = 0;
  const bool ok = gsf_output_is_closed(FOut) ? gsf_output_error(FOut) == nullptr : gsf_output_close(FOut);
  std::string reason;
  if (!ok) reason = FailureReason(FOut, errno, "the file could not be completed");
  Reset();
  if (!ok) Fail(reason);
}

GsfOutput* OpenFileOutput(const std::string& path, int fd) {
  InitGsf();
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    Fail("the temporary file could not be opened");
  }
  GError* err = nullptr;
  GsfOutput* out = gsf_output_stdio_new_FILE(path.c_str(), f, FALSE);
  if (!out) {
    std::fclose(f);
    std::string reason = err && err->message ? err->message : "the file could not be opened";
    if (err) g_error_free(err);
    Fail(reason);
  }
  return out;
}

void Put(GsfOutput* out, const void* data, std::size_t size, const std::string& /*path*/) {
  errno = 0;
  if (size && !gsf_output_write(out, size, static_cast<const guint8*>(data)))
    Fail(FailureReason(out, errno, "write failed"));
}

}  // namespace tagmetry::detail
