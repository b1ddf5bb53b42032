// libgsf outputs owned by RAII holders, with a buffered text sink that
// streams into a gsf member and raises EExportError on the first failure.
#pragma once

#include <gsf/gsf.h>

#include <string>
#include <string_view>

namespace tagmetry::detail {

void InitGsf();

// Holds one reference to a GsfOutput (or GsfOutfile).
class TGsfRef {
 public:
  TGsfRef() = default;
  explicit TGsfRef(GsfOutput* out) : FOut(out) {}
  ~TGsfRef() { Reset(); }
  TGsfRef(const TGsfRef&) = delete;
  TGsfRef& operator=(const TGsfRef&) = delete;
  GsfOutput* Get() const { return FOut; }
  GsfOutfile* Outfile() const { return GSF_OUTFILE(FOut); }
  void Reset() {
    if (FOut) {
      if (!gsf_output_is_closed(FOut)) gsf_output_close(FOut);
      g_object_unref(FOut);
      FOut = nullptr;
    }
  }
  // Closes and reports a failure.
  void Close(const std::string& path);

 private:
  GsfOutput* FOut = nullptr;
};

// The temporary file as a gsf output; takes over `fd`.
GsfOutput* OpenFileOutput(const std::string& path, int fd);
// Writes bytes or throws.
void Put(GsfOutput* out, const void* data, std::size_t size, const std::string& path);

class TTextSink {
 public:
  TTextSink(GsfOutput* out, const std::string& path) : FOut(out), FPath(path) { FBuf.reserve(1 << 16); }
  TTextSink& operator<<(std::string_view s) {
    FBuf.append(s);
    if (FBuf.size() >= (1 << 16)) Flush();
    return *this;
  }
  void Flush() {
    if (!FBuf.empty()) Put(FOut, FBuf.data(), FBuf.size(), FPath);
    FBuf.clear();
  }

 private:
  GsfOutput* FOut;
  const std::string& FPath;
  std::string FBuf;
};

}  // namespace tagmetry::detail
