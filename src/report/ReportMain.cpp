/*
 * Entry point of the command-line report: it turns the arguments into options, runs the report on
 * standard output and maps wrong usage and escaped exceptions to exit codes.
 */
#include <unistd.h>

#include <iostream>
#include <new>

#include "Report.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  tagmetry::TReportOptions options;
  std::string error;
  if (!tagmetry::ParseReportArgs(args, options, error)) {
    std::cerr << "tagmetry-report: " << error << "\nTry 'tagmetry-report --help'.\n";
    return tagmetry::kExitUsage;
  }
  try {
    // RunReport flushes and checks standard output itself.
    return tagmetry::RunReport(options, std::cout, std::cerr, ::isatty(2) == 1);
  } catch (const std::bad_alloc&) {
    std::cerr << "tagmetry-report: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "tagmetry-report: " << e.what() << '\n';
  }
  // Reached only after a caught exception; the value is 1, the same number as kExitCheckFailed.
  return tagmetry::kExitUnreadable;
}
