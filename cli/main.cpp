#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/platform/process.h"
#include "translations/english.h"

namespace {

void Usage(std::FILE* to) {
  std::fputs(
      "usage: varnomel-cli list [--config FILE]\n"
      "       varnomel-cli convert CATEGORY VALUE UNIT [--config FILE] [--decimals N] "
      "[--thousands on|off]\n"
      "                    [--display significant|fixed] [--wan on|off]\n"
      "       varnomel-cli convert CATEGORY - UNIT [--header] [the options above]\n"
      "                    (one value per line from standard input; one line of tab-separated\n"
      "                    texts per value: the value, then every unit's text)\n"
      "       varnomel-cli convert QUANTITY [UNIT] [the options above]\n"
      "                    (the category is the one of the quantity's units: every unit of it,\n"
      "                    or UNIT alone)\n"
      "       VALUE and QUANTITY read as an input field reads them: 250, 1,234.5, 1.5万, 1/3,\n"
      "       三分之一, or amounts with units such as 5尺3寸, 5'11\", 1小时30分, 98.6°F; a bare\n"
      "       number is in UNIT. --display significant shows D significant digits instead\n"
      "       of D decimals (D, 0 ... 15, from --decimals or config.dat); --significant on|off\n"
      "       is its older form. --wan on shows 10,000 and more as counts of 万 and 亿\n"
      "       (12.3457万, 1,234.57亿).\n"
      "       varnomel-cli calc [--] EXPR\n"
      "       varnomel-cli calc -      (one expression per line from standard input, each "
      "answered\n"
      "                                as soon as it is read; a line longer than 16 MiB is\n"
      "                                answered as invalid, with an empty line)\n"
      "       varnomel-cli find QUERY [--config FILE]   (units by name, pinyin, symbol or "
      "alias:\n"
      "                    category, unit index, name; a question's answers first, such as\n"
      "                    5尺3寸 厘米: category, unit index, \"5尺3寸 = 176.667 厘米\")\n"
      "       varnomel-cli rates [--config FILE]   (the cached currency rates beside config.dat:\n"
      "                    date, source, then code, Chinese name, units per euro)\n"
      "       varnomel-cli rates --update [--config FILE]   (fetch them now; exit 0 when stored\n"
      "                    or already current, 1 when the answer was refused)\n"
      "       convert 货币 VALUE UNIT converts with the cached rates (UNIT: a Chinese name or a\n"
      "       code such as USD); their date goes to standard error.\n"
      "       varnomel-cli where   (which config.dat the programs use, and why)\n"
      "       varnomel-cli cny-upper AMOUNT   (the amount of yuan in financial uppercase,\n"
      "                    人民币大写: 1234.56 gives 壹仟贰佰叁拾肆元伍角陆分)\n"
      "       varnomel-cli cny-upper -   (one amount per line from standard input)\n"
      "       varnomel-cli history [--config FILE]   (the conversions the window recorded,\n"
      "                    newest first: local time, category, unit, text as typed; convert\n"
      "                    adds none)\n"
      "       varnomel-cli history --clear [--config FILE]   (empties it)\n"

      "       varnomel-cli --lang en|zh COMMAND ...   (the messages about values, saves and\n"
      "                    rates in English or in Chinese, the default; unit names stay Chinese)\n",
      to);
}

}  // namespace

int main(int argc, char** argv) {
  varnomel::platform::KeepRunningPastFileSizeLimit();
  varnomel::platform::UseUtf8StandardStreams();
  std::vector<std::string> all = varnomel::platform::CommandLineArguments(argc, argv);
  // --lang before the command: the program's messages in English, or in Chinese (the default,
  // whatever the locale, so that what the tool prints does not change with it).
  if (all.size() > 1 && (all[1] == "--lang" || all[1].rfind("--lang=", 0) == 0)) {
    std::string language;
    if (all[1] == "--lang") {
      if (all.size() > 2) language = all[2];
      all.erase(all.begin() + 1, all.begin() + std::min<std::size_t>(3, all.size()));
    } else {
      language = all[1].substr(7);
      all.erase(all.begin() + 1);
    }
    if (language == "en") {
      varnomel::messages::UseEnglishMessages();
    } else if (language != "zh") {
      std::fprintf(stderr, "varnomel-cli: --lang is en or zh, not '%s'\n", language.c_str());
      return 2;
    }
  }
  if (all.size() < 2) {
    std::fputs("varnomel-cli: missing command (try: varnomel-cli --help)\n", stderr);
    return 2;
  }
  const std::string& command = all[1];
  const varnomel::cli::Args args(all.begin() + 2, all.end());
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
  if (command == "find") return varnomel::cli::RunFind(args);
  if (command == "rates") return varnomel::cli::RunRates(args);
  if (command == "where") return varnomel::cli::RunWhere(args);
  if (command == "cny-upper") return varnomel::cli::RunCnyUpper(args);
  if (command == "history") return varnomel::cli::RunHistory(args);
  if (command == "--help" || command == "-h" || command == "help") {
    Usage(stdout);
    return 0;
  }
  std::fprintf(stderr, "varnomel-cli: unknown command '%s' (try: varnomel-cli --help)\n",
               command.c_str());
  return 2;
}
