<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>CalculatorWindow</name>
    <message>
        <source>Instant Calculator</source>
        <translation>Instant Calculator</translation>
    </message>
    <message>
        <source>即时计算器</source>
        <translation>Instant Calculator</translation>
    </message>
    <message>
        <source>计算式：</source>
        <translation>Expression:</translation>
    </message>
    <message>
        <source>结果：</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存到</source>
        <translation>Store in</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>类别 %1</source>
        <translation>Category %1</translation>
    </message>
</context>
<context>
    <name>Chrome</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>%1 = %2 %3</source>
        <translation>%1 = %2 %3</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>空调说的“匹”是米制马力（735.5 瓦），量的是压缩机的输入功率，不是制冷量：1 匹空调的制冷量约为 2500 瓦</source>
        <translation>The “pi” of an air conditioner is a metric horsepower (735.5 W) of the compressor&apos;s input power, not of cooling: a 1-pi air conditioner cools about 2500 W</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>输入文字筛选：数值、单位或类别</source>
        <translation>Type to filter: value, unit or category</translation>
    </message>
    <message>
        <source>筛选历史</source>
        <translation>Filter history</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History entries</translation>
    </message>
    <message>
        <source>清除历史</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>设置分页</source>
        <translation>Option pages</translation>
    </message>
    <message>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <source>是否千位分隔</source>
        <translation>Thousands separators</translation>
    </message>
    <message>
        <source>换算结果用&quot;,&quot;分隔</source>
        <translation>Group results with &quot;,&quot;</translation>
    </message>
    <message>
        <source>记住退出时的页面</source>
        <translation>Remember the page shown at exit</translation>
    </message>
    <message>
        <source>显示在线消息</source>
        <translation>Show online messages</translation>
    </message>
    <message>
        <source>获取汇率</source>
        <translation>Fetch rates</translation>
    </message>
    <message>
        <source>小数保留位数：</source>
        <translation>Decimal places:</translation>
    </message>
    <message>
        <source>数值显示方式</source>
        <translation>How values are shown</translation>
    </message>
    <message>
        <source>固定小数位</source>
        <translation>Fixed decimals</translation>
    </message>
    <message>
        <source>有效数字</source>
        <translation>Significant digits</translation>
    </message>
    <message>
        <source>蓝幽魅影</source>
        <translation>Blue Phantom</translation>
    </message>
    <message>
        <source>绿水青山</source>
        <translation>Green Hills</translation>
    </message>
    <message>
        <source>皮肤预览</source>
        <translation>Skin preview</translation>
    </message>
    <message>
        <source>单位类名</source>
        <translation>Category names</translation>
    </message>
    <message>
        <source>设置在点击应用后立即生效！</source>
        <translation>Settings take effect as soon as you click Apply!</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>输入框之间的横向距离</source>
        <translation>Horizontal distance between fields</translation>
    </message>
    <message>
        <source>输入框之间的纵向距离</source>
        <translation>Vertical distance between fields</translation>
    </message>
    <message>
        <source>每列的输入框个数</source>
        <translation>Fields per column</translation>
    </message>
    <message>
        <source>如果你不清楚这是干什么用的，请不要修改，否则可能会让程序非常糟糕！
（所有设置点击应用后立即生效）</source>
        <translation>If you are not sure what these do, leave them alone, or the program may look very bad!
(All settings take effect as soon as you click Apply)</translation>
    </message>
    <message>
        <source>界面语言（重新启动程序后生效）</source>
        <translation>Language (from the next start)</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>As the system</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>大数用万、亿</source>
        <translation>Large numbers in wan and yi</translation>
    </message>
    <message>
        <source>一万及以上写成 12.3457万、1.23457亿</source>
        <translation>Values of 10,000 and more as a count of wan (10⁴) or yi (10⁸), in Chinese characters</translation>
    </message>
    <message>
        <source>记录历史</source>
        <translation>Keep history</translation>
    </message>
    <message>
        <source>把完成的换算记入“历史”（Ctrl+H）</source>
        <translation>Keep finished conversions in “History” (Ctrl+H)</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>欢迎使用 Varnomel 单位换算器</source>
        <translation>Welcome to the Varnomel unit converter</translation>
    </message>
    <message>
        <source>Varnomel 主页</source>
        <translation>Varnomel home page</translation>
    </message>
    <message>
        <source>主页 https://www.varnomel.invalid/</source>
        <translation>Home page https://www.varnomel.invalid/</translation>
    </message>
</context>
<context>
    <name>Quantity</name>
    <message>
        <source>和</source>
        <translation> and </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1%2%3 得到%4，不是%5</source>
        <translation>%1 %2 %3 gives %4, not %5</translation>
    </message>
    <message>
        <source>%1÷%2 得到的是一个数，不是%3</source>
        <translation>%1 ÷ %2 gives a plain number, not %3</translation>
    </message>
    <message>
        <source>%1%2%3 不是%4</source>
        <translation>%1 %2 %3 is not %4</translation>
    </message>
    <message>
        <source>太长了：最多 %1 个字符</source>
        <translation>Too long: at most %1 characters</translation>
    </message>
    <message>
        <source>括号套得太深：最多 %1 层</source>
        <translation>Brackets nested too deep: at most %1 levels</translation>
    </message>
    <message>
        <source>结果超出了数的范围</source>
        <translation>The result is out of the range of numbers</translation>
    </message>
    <message>
        <source>不能除以零</source>
        <translation>Cannot divide by zero</translation>
    </message>
    <message>
        <source>逗号只用作千位分隔</source>
        <translation>A comma only separates thousands</translation>
    </message>
    <message>
        <source>一个数只能有一个小数点</source>
        <translation>A number can have only one decimal point</translation>
    </message>
    <message>
        <source>数字的写法不对：“%1”</source>
        <translation>Not a well-written number: “%1”</translation>
    </message>
    <message>
        <source>不认识“%1”</source>
        <translation>Unknown word “%1”</translation>
    </message>
    <message>
        <source>“%1”是%2的单位</source>
        <translation>“%1” is a unit of %2</translation>
    </message>
    <message>
        <source>“%1”前面少了数</source>
        <translation>“%1” needs a number before it</translation>
    </message>
    <message>
        <source>两个数之间少了运算符</source>
        <translation>An operator is missing between two numbers</translation>
    </message>
    <message>
        <source>“%1”不能放在这里</source>
        <translation>“%1” cannot stand here</translation>
    </message>
    <message>
        <source>数÷%1 不是%1</source>
        <translation>number ÷ %1 is not %1</translation>
    </message>
    <message>
        <source>%1的乘方不是%1</source>
        <translation>A power of %1 is not %1</translation>
    </message>
    <message>
        <source>%1的值不能相加或相乘</source>
        <translation>Values of %1 cannot be added or multiplied</translation>
    </message>
    <message>
        <source>单位后面的“%1”只能是几位数字，如 1米75</source>
        <translation>“%1” after a unit can only be a few digits, as in 1m75</translation>
    </message>
    <message>
        <source>“%1”后面的数不知道是什么单位</source>
        <translation>The number after “%1” has no unit it could be in</translation>
    </message>
    <message>
        <source>低于绝对零度 (−273.15 ℃)</source>
        <translation>Below absolute zero (−273.15 °C)</translation>
    </message>
    <message>
        <source>第 %1 个字符：%2</source>
        <translation>Character %1: %2</translation>
    </message>
    <message>
        <source>尚无汇率，“%1”还不能换算：连接网络后自动获取</source>
        <translation>No rates yet, so “%1” cannot be converted: they are fetched once you are online</translation>
    </message>
    <message>
        <source>“%1”的换算系数不是大于 0 的数，这个单位不能换算</source>
        <translation>The factor of “%1” is not a number above 0, so this unit converts nothing</translation>
    </message>
</context>
<context>
    <name>Rates</name>
    <message>
        <source>无法连接服务器</source>
        <translation>cannot reach the server</translation>
    </message>
    <message>
        <source>服务器未及时答复</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>服务器答复错误 HTTP %1</source>
        <translation>the server answered HTTP %1</translation>
    </message>
    <message>
        <source>服务器的答复不完整</source>
        <translation>the server&apos;s answer is incomplete</translation>
    </message>
    <message>
        <source>服务器的汇率比已有的旧</source>
        <translation>the server&apos;s rates are older than those here</translation>
    </message>
    <message>
        <source>汇率无法保存</source>
        <translation>the rates could not be saved</translation>
    </message>
    <message>
        <source>服务器的答复无效</source>
        <translation>the server&apos;s answer is not valid</translation>
    </message>
    <message>
        <source>尚无汇率</source>
        <translation>No rates yet</translation>
    </message>
    <message>
        <source> · </source>
        <translation> · </translation>
    </message>
    <message>
        <source>正在获取…</source>
        <translation>Fetching…</translation>
    </message>
    <message>
        <source>更新失败：%1（%2）</source>
        <translation>Update failed: %1 (%2)</translation>
    </message>
    <message>
        <source>，%1 重试</source>
        <translation>, retrying at %1</translation>
    </message>
    <message>
        <source>“获取汇率”已关闭，没有联网获取汇率。
可在“设置 → 系统设置 → 常规”中勾选“获取汇率”。</source>
        <translation>“Fetch rates” is off, so no rates were fetched from the network.
You can turn it on in “Settings → Options → General”.</translation>
    </message>
    <message>
        <source>金额太大：大写金额最多写到仟亿</source>
        <translation>Amount too large: in Chinese words it must be under a trillion yuan</translation>
    </message>
    <message>
        <source>不是金额</source>
        <translation>Not an amount</translation>
    </message>
</context>
<context>
    <name>RatesCheck</name>
    <message>
        <source>服务器答复错误 HTTP %1</source>
        <translation>the server answered HTTP %1</translation>
    </message>
    <message>
        <source>服务器的答复没有状态行</source>
        <translation>the answer has no status line</translation>
    </message>
    <message>
        <source>答复不是完整的 XML 文档（%1）</source>
        <translation>the answer is not well-formed XML (%1)</translation>
    </message>
    <message>
        <source>答复不是欧元参考汇率</source>
        <translation>the answer is not the euro reference rates</translation>
    </message>
    <message>
        <source>答复没有汇率日期</source>
        <translation>the answer has no date</translation>
    </message>
    <message>
        <source>汇率日期无效：%1</source>
        <translation>the answer has no single calendar date (%1)</translation>
    </message>
    <message>
        <source>汇率日期 %1 尚未到来</source>
        <translation>the answer is dated in the future (%1)</translation>
    </message>
    <message>
        <source>货币代码无效或重复：%1</source>
        <translation>bad or repeated currency code &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 的汇率不是大于 0 的数</source>
        <translation>the rate of %1 is not a number above 0</translation>
    </message>
    <message>
        <source>答复没有人民币汇率</source>
        <translation>the answer has no rate for CNY</translation>
    </message>
    <message>
        <source>答复的日期 %1 早于已有汇率</source>
        <translation>the answer&apos;s date %1 is older than the cached rates&apos;</translation>
    </message>
    <message>
        <source>汇率无法保存到 %1</source>
        <translation>the rates could not be written to %1</translation>
    </message>
    <message>
        <source>尚无汇率文件 %1</source>
        <translation>no cached rates (%1)</translation>
    </message>
    <message>
        <source>汇率文件 %1 无法读取</source>
        <translation>the cached rates cannot be read (%1)</translation>
    </message>
    <message>
        <source>尚无汇率：连接网络后自动获取</source>
        <translation>No rates yet: they are fetched once the network is up</translation>
    </message>
    <message>
        <source>欧洲央行参考汇率 · %1</source>
        <translation>ECB reference rates · %1</translation>
    </message>
    <message>
        <source>汇率已过期 %1 天</source>
        <translation>Rates %1 days old</translation>
    </message>
    <message>
        <source>未能连接汇率服务器</source>
        <translation>cannot reach the rates server</translation>
    </message>
    <message>
        <source>汇率服务器未及时答复</source>
        <translation>the rates server did not answer in time</translation>
    </message>
    <message>
        <source>服务器答复的头部超过 64 KB</source>
        <translation>the head of the server&apos;s answer is larger than 64 KB</translation>
    </message>
    <message>
        <source>答复超过 %1</source>
        <translation>the answer is larger than %1</translation>
    </message>
</context>
<context>
    <name>Save</name>
    <message>
        <source>没有写入 config.dat 的权限，或者它是只读的、正被其他程序占用：%1</source>
        <translation>No permission to write config.dat, or it is read-only or in use by another program: %1</translation>
    </message>
    <message>
        <source>config.dat 所在的文件夹不能写入（只读、没有权限或不存在），也无法就地保存：%1</source>
        <translation>The folder of config.dat cannot be written to (read-only, no permission or missing), and the file cannot be saved in place: %1</translation>
    </message>
    <message>
        <source>磁盘空间不足（或超出了文件大小的限制），config.dat 没有改动：%1</source>
        <translation>Not enough disk space (or over the file size limit); config.dat is unchanged: %1</translation>
    </message>
    <message>
        <source>config.dat 超过 %1 MiB，过大，程序没有读取它，也不会改动它：%2</source>
        <translation>config.dat is over %1 MiB, too large: the program did not read it and will not change it: %2</translation>
    </message>
    <message>
        <source>%1 不是普通文件（可能是文件夹、管道、设备或链接），无法保存。</source>
        <translation>%1 is not a regular file (it may be a folder, a pipe, a device or a link) and cannot be saved.</translation>
    </message>
    <message>
        <source>第 %1 行的单位名称含有逗号“,”，保存后无法原样读回。</source>
        <translation>The unit name in row %1 contains a comma “,” and would not read back as saved.</translation>
    </message>
    <message>
        <source>名称为空，或含有“=”、换行等 config.dat 无法保存的字符。</source>
        <translation>The name is empty, or holds characters config.dat cannot store, such as “=” or a line break.</translation>
    </message>
    <message>
        <source>第 %1 行含有换行或以空格开头，保存后无法原样读回。</source>
        <translation>Row %1 contains a line break or starts with a blank and would not read back as saved.</translation>
    </message>
    <message>
        <source>文字含有换行或无效的字符，保存后无法原样读回。</source>
        <translation>The text contains a line break or an invalid character and would not read back as saved.</translation>
    </message>
    <message>
        <source>字符“%1”无法用 GBK 保存，而 config.dat 含有不是 GBK 的字节，不能改为 UTF-8 编码。</source>
        <translation>The character “%1” cannot be stored in GBK, and config.dat holds bytes that are not GBK, so it cannot turn UTF-8.</translation>
    </message>
    <message>
        <source>读写 config.dat 时出错：%1</source>
        <translation>Error reading or writing config.dat: %1</translation>
    </message>
    <message>
        <source>字符“%1”无法用 GBK 编码保存，config.dat 已改用 UTF-8 编码保存。</source>
        <translation>The character “%1” cannot be stored in GBK: config.dat is now saved as UTF-8.</translation>
    </message>
    <message>
        <source>程序现在使用默认设置。</source>
        <translation> The program now uses the default settings.</translation>
    </message>
    <message>
        <source>没有读取 config.dat 的权限，程序读不到其中的内容，也不会改动它：%1</source>
        <translation>No permission to read config.dat: the program cannot see what it holds and will not change it: %1</translation>
    </message>
    <message>
        <source>保存后 config.dat 将超过 %1 MiB，程序将无法再读取它，所以没有保存，文件没有改动：%2</source>
        <translation>Saved, config.dat would be over %1 MiB, too large for the program to read again, so nothing was saved and the file is unchanged: %2</translation>
    </message>
    <message>
        <source>config.dat 是一个链接，但它指向的文件不存在（也许所在的磁盘没有连接），程序不会在这里另建文件：%1</source>
        <translation>config.dat is a link to a file that does not exist (perhaps its disk is not connected); the program will not make another file in its place: %1</translation>
    </message>
    <message>
        <source>无法取得保存 config.dat 所需的锁，为免丢失其他窗口同时所做的修改，没有保存：%1</source>
        <translation>Could not take the lock that saving config.dat needs; so as not to lose changes made in another window at the same time, nothing was saved: %1</translation>
    </message>
</context>
<context>
    <name>SaveMessages</name>
    <message>
        <source>%1保存失败！%2</source>
        <translation>%1 could not be saved! %2</translation>
    </message>
    <message>
        <source>序号 %1 的单位的名称或转换倍率含有换行，无法保存！请修改后再点击应用。</source>
        <translation>The name or factor of unit no. %1 contains a line break and cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位没有名称，无法保存！请修改后再点击应用。</source>
        <translation>Unit no. %1 has no name and cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位的名称还是“%2”，请填写单位名称，无法保存！请修改后再点击应用。</source>
        <translation>The name of unit no. %1 is still “%2”; enter the unit’s name. It cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位的名称含有逗号“,”，无法保存！请修改后再点击应用。</source>
        <translation>The name of unit no. %1 contains a comma “,” and cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位的名称以空格开头，无法保存！请修改后再点击应用。</source>
        <translation>The name of unit no. %1 starts with a blank and cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位的名称与序号 %2 的单位相同，无法保存！请修改后再点击应用。</source>
        <translation>Unit no. %1 has the same name as unit no. %2 and cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位的转换倍率还是“%2”，请填写转换倍率，无法保存！请修改后再点击应用。</source>
        <translation>The factor of unit no. %1 is still “%2”; enter the conversion factor. It cannot be saved! Correct it and click Apply again.</translation>
    </message>
    <message>
        <source>序号 %1 的单位的转换倍率不是大于 0 的数，无法保存！请修改后再点击应用。</source>
        <translation>The factor of unit no. %1 is not a number above 0 and cannot be saved! Correct it and click Apply again.</translation>
    </message>
</context>
<context>
    <name>UnitManager</name>
    <message>
        <source>Unit-Manager</source>
        <translation>Unit-Manager</translation>
    </message>
    <message>
        <source>每一项修改后请不要忘记点击应用按钮！
应用后修改立即生效！</source>
        <translation>Do not forget to click Apply after each change!
Changes take effect once applied!</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>把本类别的单位换回程序自带的单位（点击应用后才保存）</source>
        <translation>Put back the program&apos;s own units of this category (saved only when you click Apply)</translation>
    </message>
    <message>
        <source>加入新单位</source>
        <translation>Add unit</translation>
    </message>
    <message>
        <source>删除单位</source>
        <translation>Delete unit</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>单位管理器</source>
        <translation>Unit Manager</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>保存修改并关闭</source>
        <translation>Save the changes and close</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::AboutWindow</name>
    <message>
        <source>Varnomel


Version:%1 Final</source>
        <translation>Varnomel


Version:%1 Final</translation>
    </message>
    <message>
        <source>Licensed to:</source>
        <translation>Licensed to:</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::CalculatorWindow</name>
    <message>
        <source>计算式最多只能有 %1 个字符，这段内容太长，没有放入。</source>
        <translation>An expression can have at most %1 characters; this text is too long and was not put in.</translation>
    </message>
    <message>
        <source>即时计算器</source>
        <translation>Instant Calculator</translation>
    </message>
    <message>
        <source>保存到</source>
        <translation>Store in</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::CategoryPages</name>
    <message>
        <source>这个类别还没有单位。
可以在“设置 → 单位管理器”中为它加入单位。</source>
        <translation>This category has no units yet.
You can add some in “Settings → Unit Manager”.</translation>
    </message>
    <message>
        <source>复制数值</source>
        <translation>Copy value</translation>
    </message>
    <message>
        <source>复制数值（无分隔符）</source>
        <translation>Copy value (no separators)</translation>
    </message>
    <message>
        <source>复制本页</source>
        <translation>Copy page</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>刷新汇率</source>
        <translation>Refresh rates</translation>
    </message>
    <message>
        <source>现在获取最新的汇率</source>
        <translation>Fetch the latest rates now</translation>
    </message>
    <message>
        <source>大写：%1</source>
        <translation>In Chinese words: %1</translation>
    </message>
    <message>
        <source>复制大写金额</source>
        <translation>Copy amount in Chinese words</translation>
    </message>
    <message>
        <source>取消常用</source>
        <translation>Remove from favourites</translation>
    </message>
    <message>
        <source>设为常用</source>
        <translation>Add to favourites</translation>
    </message>
    <message>
        <source>%1（%2，常用）</source>
        <translation>%1 (%2, favourite)</translation>
    </message>
    <message>
        <source>换算系数“%1”不是大于 0 的数，这个单位不能换算；请在单位管理中改正。</source>
        <translation>The factor “%1” is not a number above 0, so this unit cannot convert; correct it in the Unit Manager.</translation>
    </message>
    <message>
        <source>常用单位</source>
        <translation>Favourite unit</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::FindBox</name>
    <message>
        <source>查找单位</source>
        <translation>Find unit</translation>
    </message>
    <message>
        <source>查找结果</source>
        <translation>Find results</translation>
    </message>
    <message>
        <source>没有找到单位</source>
        <translation>No unit found</translation>
    </message>
    <message>
        <source>按名称、拼音或符号查找单位，或输入要换算的数量，如“5尺3寸 厘米”（Ctrl+F）</source>
        <translation>Find a unit by name, pinyin or symbol, or type a quantity to convert, such as “5 ft 3 in to cm” (Ctrl+F)</translation>
    </message>
    <message>
        <source>Enter：在它的页面里输入“%1”
Ctrl+C：复制 %2</source>
        <translation>Enter: type “%1” on its page
Ctrl+C: copy %2</translation>
    </message>
    <message>
        <source>无法换算：%1</source>
        <translation>Cannot convert: %1</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::HistoryWindow</name>
    <message>
        <source>今天 %1</source>
        <translation>Today %1</translation>
    </message>
    <message>
        <source>昨天 %1</source>
        <translation>Yesterday %1</translation>
    </message>
    <message>
        <source>%1月%2日 %3</source>
        <translation>%2/%1 %3</translation>
    </message>
    <message>
        <source>%1年%2月%3日 %4</source>
        <translation>%3/%2/%1 %4</translation>
    </message>
    <message>
        <source>%1 %2 → %3 · %4</source>
        <translation>%1 %2 → %3 · %4</translation>
    </message>
    <message>
        <source>类别 %1</source>
        <translation>Category %1</translation>
    </message>
    <message>
        <source>还没有历史记录。

在任一单位的输入框中输入数值后，按 Enter、离开输入框或停顿两秒，这次换算就记在这里。

选中一条按 Enter 或双击，就回到那个页面，数值重新填入它的单位。</source>
        <translation>No history yet.

Type a value into the field of any unit, then press Enter, leave the field or pause for two seconds, and the conversion is kept here.

Choose one and press Enter or double-click it to go back to its page, with the value in its unit again.</translation>
    </message>
    <message>
        <source>记录历史已关闭，不会记下换算。

可以在“设置 → 系统设置”中打开“记录历史”。</source>
        <translation>“Keep history” is off: no conversions are kept.

You can turn on “Keep history” in “Settings → Options”.</translation>
    </message>
    <message>
        <source>没有与“%1”相符的记录。</source>
        <translation>Nothing matches “%1”.</translation>
    </message>
    <message>
        <source>记录历史已关闭：不会再记下新的换算。</source>
        <translation>“Keep history” is off: no new conversions are kept.</translation>
    </message>
    <message>
        <source>没有使用中的 config.dat：历史只在这次运行中保留。</source>
        <translation>No config.dat in use: the history lasts only until the program ends.</translation>
    </message>
    <message>
        <source>%1 无法读取：历史暂时只保留在内存中。</source>
        <translation>%1 cannot be read: for now the history is kept only in memory.</translation>
    </message>
    <message>
        <source>历史无法写入 %1：新的记录只保留在内存中。</source>
        <translation>The history cannot be written to %1: new entries are kept only in memory.</translation>
    </message>
    <message numerus="yes">
        <source>history.txt 中有 %n 行已损坏，已略过。</source>
        <translation>
            <numerusform>%n damaged line of history.txt was skipped.</numerusform>
            <numerusform>%n damaged lines of history.txt were skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>清除全部 %n 条历史记录？清除后不能恢复。</source>
        <translation>
            <numerusform>Clear the %n history entry? It cannot be brought back.</numerusform>
            <numerusform>Clear all %n history entries? They cannot be brought back.</numerusform>
        </translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::MainWindow</name>
    <message>
        <source>在线消息</source>
        <translation>Online messages</translation>
    </message>
    <message>
        <source>广告</source>
        <translation>Advertisement</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Varnomel v%1 最终版</source>
        <translation>Varnomel v%1 Final</translation>
    </message>
    <message>
        <source>%1 = %2 %3</source>
        <translation>%1 = %2 %3</translation>
    </message>
    <message>
        <source>&amp;O.系统设置</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;M.单位管理器</source>
        <translation>&amp;Unit Manager</translation>
    </message>
    <message>
        <source>&amp;I.即时计算器</source>
        <translation>&amp;Instant Calculator</translation>
    </message>
    <message>
        <source>&amp;X.退出</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;A.关于</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Tray menu</translation>
    </message>
    <message>
        <source>&amp;O.打开主界面</source>
        <translation>&amp;Open main window</translation>
    </message>
    <message>
        <source>Varnomel v%1 Final</source>
        <translation>Varnomel v%1 Final</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;General</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>“%1”已不在“%2”中，无法填入“%3”。</source>
        <translation>“%1” is no longer in “%2”, so “%3” cannot be filled in.</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message numerus="yes">
        <source>记录历史已关闭。已记下的 %n 条历史是否一并删除？</source>
        <translation>
            <numerusform>“Keep history” is off. Delete the %n entry already kept as well?</numerusform>
            <numerusform>“Keep history” is off. Delete the %n entries already kept as well?</numerusform>
        </translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>常用单位</source>
        <translation>The favourite units</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>&amp;H.历史</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>&amp;R.刷新汇率</source>
        <translation>&amp;Refresh rates</translation>
    </message>
    <message>
        <source>刷新汇率</source>
        <translation>Refresh rates</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::OptionsDialog</name>
    <message>
        <source>第 %1 类的名称</source>
        <translation>Name of category %1</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>The settings</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>与另两项一起放不下</source>
        <translation>Does not fit with the other two</translation>
    </message>
    <message>
        <source>须在 %1 到 %2 之间</source>
        <translation>Must be from %1 to %2</translation>
    </message>
    <message>
        <source>%1=%2 不在 %3 到 %4 之间，按 %5 使用</source>
        <translation>%1=%2 is not from %3 to %4; %5 is used</translation>
    </message>
    <message>
        <source>点击“应用”或“确定”后写回 config.dat。</source>
        <translation>Written back to config.dat when you click “Apply” or “OK”.</translation>
    </message>
    <message numerus="yes">
        <source>%n 项设置超出可用范围，已按最接近的值读取</source>
        <translation>
            <numerusform>%n setting was out of range and was read as the nearest value</numerusform>
            <numerusform>%n settings were out of range and were read as the nearest values</numerusform>
        </translation>
    </message>
    <message>
        <source>须是一个整数</source>
        <translation>Must be a whole number</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::TrendChart</name>
    <message>
        <source>%1 → 人民币 · 近 %2 天</source>
        <translation>%1 → yuan · last %2 days</translation>
    </message>
    <message>
        <source>%1  %2</source>
        <translation>%1  %2</translation>
    </message>
    <message>
        <source>最低 %1（%2）</source>
        <translation>Low %1 (%2)</translation>
    </message>
    <message>
        <source>最高 %1（%2）</source>
        <translation>High %1 (%2)</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>varnomel::ui::UnitGrid</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>转换倍率</source>
        <translation>Factor</translation>
    </message>
    <message>
        <source>单位表格</source>
        <translation>Unit table</translation>
    </message>
    <message>
        <source>转换倍率须是大于 0 的数</source>
        <translation>The factor must be a number above 0</translation>
    </message>
</context>
<context>
    <name>varnomel::ui::UnitManager</name>
    <message>
        <source>由于换算不规则，温度单位不能被修改！</source>
        <translation>Temperature units convert by rules of their own and cannot be changed!</translation>
    </message>
    <message>
        <source>很遗憾！</source>
        <translation>Sorry!</translation>
    </message>
    <message>
        <source>货币的单位来自每日汇率，不能在这里修改！</source>
        <translation>The currency units come from the daily rates and cannot be changed here!</translation>
    </message>
    <message>
        <source>每个类别最多只能有 49 个单位，不能再加入新单位！</source>
        <translation>A category can have at most 49 units; no more can be added!</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>请选择要移动的单位！</source>
        <translation>Select the unit to move!</translation>
    </message>
    <message>
        <source>已经是最顶端！</source>
        <translation>Already at the top!</translation>
    </message>
    <message>
        <source>注意！</source>
        <translation>Note!</translation>
    </message>
    <message>
        <source>已经是最底端!</source>
        <translation>Already at the bottom!</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>The data</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>数据保存成功！</source>
        <translation>The data was saved!</translation>
    </message>
    <message>
        <source>成功!</source>
        <translation>Success!</translation>
    </message>
    <message>
        <source>单位管理器</source>
        <translation>Unit Manager</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>“%1”的单位已修改，尚未保存。是否保存这些修改？</source>
        <translation>The units of “%1” were changed and not saved. Save the changes?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>转换倍率须是大于 0 的数</source>
        <translation>The factor must be a number above 0</translation>
    </message>
    <message>
        <source>其他单位都按“%1”换算</source>
        <translation>Every other unit is defined in “%1”</translation>
    </message>
    <message>
        <source>第一个单位“%1”的转换倍率须是大于 0 的数</source>
        <translation>The factor of the first unit, “%1”, must be a number above 0</translation>
    </message>
</context>
</TS>
