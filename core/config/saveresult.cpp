#include "core/config/saveresult.h"

#include "core/platform/files.h"

namespace varnomel {

ConfigFault ToConfigFault(platform::Fault fault) {
  switch (fault) {
    case platform::Fault::kNone:
      return ConfigFault::kNone;
    case platform::Fault::kReadAccess:
      return ConfigFault::kReadAccess;
    case platform::Fault::kFileAccess:
      return ConfigFault::kFileAccess;
    case platform::Fault::kFolderAccess:
      return ConfigFault::kFolderAccess;
    case platform::Fault::kDiskFull:
      return ConfigFault::kDiskFull;
    case platform::Fault::kTooLarge:
      return ConfigFault::kTooLarge;
    case platform::Fault::kNotRegularFile:
      return ConfigFault::kNotRegularFile;
    case platform::Fault::kDanglingLink:
      return ConfigFault::kDanglingLink;
    case platform::Fault::kOther:
      break;
  }
  return ConfigFault::kOther;
}

std::string SaveFailureText(const SaveResult& r) {
  const std::string row = std::to_string(r.row);
  switch (r.fault) {
    case ConfigFault::kNone:
      return {};
    case ConfigFault::kReadAccess:
      return "没有读取 config.dat 的权限，程序读不到其中的内容，也不会改动它：" + r.path;
    case ConfigFault::kFileAccess:
      return "没有写入 config.dat 的权限，或者它是只读的、正被其他程序占用：" + r.path;
    case ConfigFault::kFolderAccess:
      return "config.dat 所在的文件夹不能写入（只读、没有权限或不存在），也无法就地保存：" + r.path;
    case ConfigFault::kDiskFull:
      return "磁盘空间不足（或超出了文件大小的限制），config.dat 没有改动：" + r.path;
    case ConfigFault::kTooLarge:
      return "config.dat 超过 " + std::to_string(platform::kLoadLimit >> 20) +
             " MiB，过大，程序没有读取它，也不会改动它：" + r.path;
    case ConfigFault::kResultTooLarge:
      return "保存后 config.dat 将超过 " + std::to_string(platform::kLoadLimit >> 20) +
             " MiB，程序将无法再读取它，所以没有保存，文件没有改动：" + r.path;
    case ConfigFault::kDanglingLink:
      return "config.dat 是一个链接，但它指向的文件不存在（也许所在的磁盘没有连接），"
             "程序不会在这里另建文件：" + r.path;
    case ConfigFault::kLockUnavailable:
      return "无法取得保存 config.dat 所需的锁，为免丢失其他窗口同时所做的修改，没有保存：" +
             r.path;
    case ConfigFault::kNotRegularFile:
      return r.path + " 不是普通文件（可能是文件夹、管道、设备或链接），无法保存。";
    case ConfigFault::kNameNotStorable:
      if (r.row > 0) return "第 " + row + " 行的单位名称含有逗号“,”，保存后无法原样读回。";
      return "名称为空，或含有“=”、换行等 config.dat 无法保存的字符。";
    case ConfigFault::kTextWouldNotReadBack:
      if (r.row > 0) return "第 " + row + " 行含有换行或以空格开头，保存后无法原样读回。";
      return "文字含有换行或无效的字符，保存后无法原样读回。";
    case ConfigFault::kCharacterNotStorable:
      return "字符“" + r.character +
             "”无法用 GBK 保存，而 config.dat 含有不是 GBK 的字节，不能改为 UTF-8 编码。";
    case ConfigFault::kOther:
      break;
  }
  return "读写 config.dat 时出错：" + r.path;
}

std::string SaveNoticeText(const SaveResult& r) {
  if (!r || !r.switchedToUtf8) return {};
  return "字符“" + r.character + "”无法用 GBK 编码保存，config.dat 已改用 UTF-8 编码保存。";
}

}  // namespace varnomel
