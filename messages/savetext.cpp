#include "messages/savetext.h"

#include "core/platform/files.h"
#include "messages/translate.h"

namespace varnomel::messages {

namespace {

constexpr const char* kContext = "Save";

std::string T(const char* source) { return Tr(kContext, source); }

}  // namespace

std::string SaveFailureText(const SaveResult& r) {
  const std::string row = std::to_string(r.row);
  switch (r.fault) {
    case ConfigFault::kNone:
      return {};
    case ConfigFault::kReadAccess:
      return Arg(T(QT_TRANSLATE_NOOP(
                     "Save", "没有读取 config.dat 的权限，程序读不到其中的内容，也不会改动它：%1")),
                 {r.path});
    case ConfigFault::kFileAccess:
      return Arg(T(QT_TRANSLATE_NOOP(
                     "Save", "没有写入 config.dat 的权限，或者它是只读的、正被其他程序占用：%1")),
                 {r.path});
    case ConfigFault::kFolderAccess:
      return Arg(T(QT_TRANSLATE_NOOP("Save",
                                     "config.dat 所在的文件夹不能写入（只读、没有权限或不存在），"
                                     "也无法就地保存：%1")),
                 {r.path});
    case ConfigFault::kDiskFull:
      return Arg(
          T(QT_TRANSLATE_NOOP("Save", "磁盘空间不足（或超出了文件大小的限制），config.dat 没有改动：%1")),
          {r.path});
    case ConfigFault::kTooLarge:
      return Arg(T(QT_TRANSLATE_NOOP(
                     "Save", "config.dat 超过 %1 MiB，过大，程序没有读取它，也不会改动它：%2")),
                 {std::to_string(platform::kLoadLimit >> 20), r.path});
    case ConfigFault::kResultTooLarge:
      return Arg(T(QT_TRANSLATE_NOOP("Save",
                                     "保存后 config.dat 将超过 %1 MiB，程序将无法再读取它，"
                                     "所以没有保存，文件没有改动：%2")),
                 {std::to_string(platform::kLoadLimit >> 20), r.path});
    case ConfigFault::kDanglingLink:
      return Arg(T(QT_TRANSLATE_NOOP("Save",
                                     "config.dat 是一个链接，但它指向的文件不存在（也许所在的磁盘"
                                     "没有连接），程序不会在这里另建文件：%1")),
                 {r.path});
    case ConfigFault::kLockUnavailable:
      return Arg(T(QT_TRANSLATE_NOOP("Save",
                                     "无法取得保存 config.dat 所需的锁，为免丢失其他窗口同时所做的"
                                     "修改，没有保存：%1")),
                 {r.path});
    case ConfigFault::kNotRegularFile:
      return Arg(T(QT_TRANSLATE_NOOP(
                     "Save", "%1 不是普通文件（可能是文件夹、管道、设备或链接），无法保存。")),
                 {r.path});
    case ConfigFault::kNameNotStorable:
      if (r.row > 0)
        return Arg(T(QT_TRANSLATE_NOOP(
                       "Save", "第 %1 行的单位名称含有逗号“,”，保存后无法原样读回。")),
                   {row});
      return T(QT_TRANSLATE_NOOP("Save", "名称为空，或含有“=”、换行等 config.dat 无法保存的字符。"));
    case ConfigFault::kTextWouldNotReadBack:
      if (r.row > 0)
        return Arg(T(QT_TRANSLATE_NOOP("Save",
                                       "第 %1 行含有换行或以空格开头，保存后无法原样读回。")),
                   {row});
      return T(QT_TRANSLATE_NOOP("Save", "文字含有换行或无效的字符，保存后无法原样读回。"));
    case ConfigFault::kCharacterNotStorable:
      return Arg(T(QT_TRANSLATE_NOOP("Save",
                                     "字符“%1”无法用 GBK 保存，而 config.dat 含有不是 GBK "
                                     "的字节，不能改为 UTF-8 编码。")),
                 {r.character});
    case ConfigFault::kOther:
      break;
  }
  return Arg(T(QT_TRANSLATE_NOOP("Save", "读写 config.dat 时出错：%1")), {r.path});
}

std::string SaveNoticeText(const SaveResult& r) {
  if (!r || !r.switchedToUtf8) return {};
  return Arg(T(QT_TRANSLATE_NOOP("Save",
                                 "字符“%1”无法用 GBK 编码保存，config.dat 已改用 UTF-8 编码保存。")),
             {r.character});
}

std::string LoadProblemText(const ConfigSnapshot& snapshot) {
  const ConfigFault fault = snapshot.fault();
  if (fault != ConfigFault::kTooLarge && fault != ConfigFault::kDanglingLink &&
      fault != ConfigFault::kReadAccess)
    return {};
  SaveResult result;
  result.fault = fault;
  result.path = snapshot.path();
  return SaveFailureText(result) + "\n" + T(QT_TRANSLATE_NOOP("Save", "程序现在使用默认设置。"));
}

}  // namespace varnomel::messages
