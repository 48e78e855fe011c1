#include <cstdio>
#include <string>

#include "cli/commands.h"

namespace {

void Usage(std::FILE* to) {
  std::fputs(
      "usage: varnomel-cli list [--config FILE]\n"
      "       varnomel-cli convert CATEGORY VALUE UNIT [--config FILE] [--decimals N] "
      "[--thousands on|off]\n"
      "       varnomel-cli calc [--] EXPR\n"
      "       varnomel-cli calc -      (one expression per line from standard input, each "
      "answered\n"
      "                                as soon as it is read; a line longer than 16 MiB is\n"
      "                                answered as invalid, with an empty line)\n",
      to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("varnomel-cli: missing command (try: varnomel-cli --help)\n", stderr);
    return 2;
  }
  const std::string command = argv[1];
  varnomel::cli::Args args(argv + 2, argv + argc);
  if (command == "list") return varnomel::cli::RunList(args);
  if (command == "convert") return varnomel::cli::RunConvert(args);
  if (command == "calc") {
    // "--help" and "-h" ask for the usage; any other words are the expression ("--" first lets
    // an expression begin with them).
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      Usage(stdout);
      return 0;
    }
    return varnomel::cli::RunCalc(args);
  }
  if (command == "--help" || command == "-h" || command == "help") {
    Usage(stdout);
    return 0;
  }
  std::fprintf(stderr, "varnomel-cli: unknown command '%s' (try: varnomel-cli --help)\n",
               command.c_str());
  return 2;
}
