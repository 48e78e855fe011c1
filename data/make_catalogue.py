#!/usr/bin/python3
"""Writes config.dat, the catalogue and settings the program ships with.

Every unit is given by its exact definition: the size of ONE of the unit expressed in the
reference unit of its category, as an exact rational number (fractions.Fraction). The factor
stored in the file is the reciprocal (how many of the unit make one reference unit) as the
shortest decimal text that reads back as the correctly rounded double of that exact value (at
most 17 significant digits), so that the program's factor is the nearest double to the
definition and no digit of it is lost; it is written in plain positional notation, the form
that every reader of the file's plain number rule reads.

The file is GBK (code page 936) with CRLF line endings and no byte-order mark.

Usage: make_catalogue.py [output path]   (default: config.dat beside this script)
"""

import os
import sys
from decimal import Decimal
from fractions import Fraction as F

# ---------------------------------------------------------------------------------------------
# Exact base definitions (SI). Decimal strings keep Fraction exact.

PI = F("3.14159265358979323846264338327950288419716939937510582097494459")  # 63 digits

# Length, metre
INCH = F("0.0254")                 # international inch (1959)
FOOT = 12 * INCH
YARD = 3 * FOOT
MILE = 5280 * FOOT
ROD = F(33, 2) * FOOT              # 16.5 ft
CHAIN = 66 * FOOT                  # Gunter's chain
FURLONG = 660 * FOOT
FATHOM = 6 * FOOT
MIL = INCH / 1000
US_SURVEY_FOOT = F(1200, 3937)
NAUTICAL_MILE = F(1852)
AU = F(149597870700)               # IAU 2012
LIGHT_YEAR = F(9460730472580800)   # c x Julian year
PARSEC = 648000 / PI * AU          # IAU 2015 B2
SHI_CHI = F(1, 3)                  # 市尺: 1/3 m (1929 市用制)
TAI_CHI = F(10, 33)                # 台尺: 10/33 m
DTP_POINT = INCH / 72

# Area, square metre
ACRE = 4840 * YARD ** 2
MU = F(2000, 3)                    # 亩: 60 平方丈 = 2000/3 m2
PING = 36 * TAI_CHI ** 2           # 坪: 6 台尺 x 6 台尺 = 400/121 m2

# Volume, cubic metre
LITRE = F(1, 1000)
US_GALLON = 231 * INCH ** 3
UK_GALLON = F("4.54609") * LITRE
US_BUSHEL = F("2150.42") * INCH ** 3

# Mass, kilogram
POUND = F("0.45359237")
OUNCE = POUND / 16
GRAIN = POUND / 7000
TROY_OUNCE = 480 * GRAIN
SHI_JIN = F(1, 2)                  # 市斤: 0.5 kg

# Mechanics
G0 = F("9.80665")                  # standard gravity, m/s2
KGF = G0                           # N
LBF = POUND * G0                   # N
DYNE = F(1, 10 ** 5)               # N
ATM = F(101325)                    # Pa
# Conventional liquid columns: density x 1 mm x g0, with mercury at 13595.1 kg/m3 and water at
# 1000 kg/m3.
MMHG = F("13595.1") * F("0.001") * G0   # 133.322387415 Pa
WATER_MM = 1000 * F("0.001") * G0       # 9.80665 Pa

# Time, second
MINUTE = F(60)
HOUR = 60 * MINUTE
DAY = 24 * HOUR

# Energy, joule
CAL_TH = F("4.184")
CAL_IT = F("4.1868")
BTU_IT = CAL_IT * 1000 * POUND * F(5, 9)   # = 1055.05585262 J
BTU_TH = CAL_TH * 1000 * POUND * F(5, 9)
EV = F("1.602176634e-19")          # exact since 2019
KWH = F(3600000)
HP_METRIC = 75 * KGF               # W
HP_MECH = 550 * FOOT * LBF         # W

BYTE = F(1)
BIT = F(1, 8)


def u(name, size):
    """One unit: its name and the size of one of it in the category's reference unit."""
    return (name, F(size))


# ---------------------------------------------------------------------------------------------
# The categories: caption, reference unit first, then the units in display order.

LENGTH = [
    u("米", 1),
    u("千米(公里)", 1000),
    u("分米", F(1, 10)),
    u("厘米", F(1, 100)),
    u("毫米", F(1, 1000)),
    u("丝(0.01毫米)", F(1, 10 ** 5)),
    u("微米", F(1, 10 ** 6)),
    u("纳米", F(1, 10 ** 9)),
    u("皮米", F(1, 10 ** 12)),
    u("埃", F(1, 10 ** 10)),
    u("市里", 1500 * SHI_CHI),     # 150 丈 = 500 m
    u("丈", 10 * SHI_CHI),
    u("市尺", SHI_CHI),
    u("市寸", SHI_CHI / 10),
    u("市分", SHI_CHI / 100),
    u("市厘", SHI_CHI / 1000),
    u("台尺", TAI_CHI),
    u("台寸", TAI_CHI / 10),
    u("英里", MILE),
    u("码", YARD),
    u("英尺", FOOT),
    u("英寸", INCH),
    u("密耳(mil)", MIL),
    u("海里", NAUTICAL_MILE),
    u("英寻", FATHOM),
    u("链", CHAIN),
    u("弗隆", FURLONG),
    u("杆", ROD),
    u("美国测量英尺", US_SURVEY_FOOT),
    u("磅(字号)", DTP_POINT),
    u("派卡", 12 * DTP_POINT),
    u("光年", LIGHT_YEAR),
    u("天文单位", AU),
    u("秒差距", PARSEC),
]

AREA = [
    u("平方米", 1),
    u("平方千米", 10 ** 6),
    u("公顷", 10 ** 4),
    u("公亩", 100),
    u("平方分米", F(1, 100)),
    u("平方厘米", F(1, 10 ** 4)),
    u("平方毫米", F(1, 10 ** 6)),
    u("亩", MU),
    u("市顷", 100 * MU),
    u("分(0.1亩)", MU / 10),
    u("平方市里", (1500 * SHI_CHI) ** 2),
    u("平方丈", (10 * SHI_CHI) ** 2),
    u("平方市尺", SHI_CHI ** 2),
    u("平方市寸", (SHI_CHI / 10) ** 2),
    u("坪", PING),
    u("平方英里", MILE ** 2),
    u("英亩", ACRE),
    u("路得", ACRE / 4),
    u("平方杆", ROD ** 2),
    u("平方码", YARD ** 2),
    u("平方英尺", FOOT ** 2),
    u("平方英寸", INCH ** 2),
    u("平方海里", NAUTICAL_MILE ** 2),
    u("圆密耳", PI / 4 * MIL ** 2),
    u("靶恩", F(1, 10 ** 28)),
]

VOLUME = [
    u("立方米", 1),
    u("升", LITRE),
    u("毫升", LITRE / 1000),
    u("立方分米", F(1, 10 ** 3)),
    u("立方厘米", F(1, 10 ** 6)),
    u("立方毫米", F(1, 10 ** 9)),
    u("百升", 100 * LITRE),
    u("分升", LITRE / 10),
    u("厘升", LITRE / 100),
    u("微升", LITRE / 10 ** 6),
    u("市石", 100 * LITRE),        # 1 石 = 10 斗 = 100 市升
    u("市斗", 10 * LITRE),
    u("市升", LITRE),
    u("市合", LITRE / 10),
    u("市勺", LITRE / 100),
    u("美制加仑", US_GALLON),
    u("美制夸脱", US_GALLON / 4),
    u("美制品脱", US_GALLON / 8),
    u("美制杯", US_GALLON / 16),
    u("美制液量盎司", US_GALLON / 128),
    u("美制汤匙", US_GALLON / 256),
    u("美制茶匙", US_GALLON / 768),
    u("美制蒲式耳", US_BUSHEL),
    u("英制加仑", UK_GALLON),
    u("英制夸脱", UK_GALLON / 4),
    u("英制品脱", UK_GALLON / 8),
    u("英制液量盎司", UK_GALLON / 160),
    u("英制蒲式耳", 8 * UK_GALLON),
    u("桶(石油)", 42 * US_GALLON),
    u("汤匙(15毫升)", 15 * LITRE / 1000),
    u("茶匙(5毫升)", 5 * LITRE / 1000),
    u("立方英寸", INCH ** 3),
    u("立方英尺", FOOT ** 3),
    u("立方码", YARD ** 3),
    u("英亩·英尺", ACRE * FOOT),
    u("注册吨", 100 * FOOT ** 3),
]

TEMPERATURE = ["摄氏度", "开尔文", "列氏度", "华氏度", "兰氏度"]  # keys 152..156, fixed scales

MASS = [
    u("千克(公斤)", 1),
    u("克", F(1, 1000)),
    u("毫克", F(1, 10 ** 6)),
    u("微克", F(1, 10 ** 9)),
    u("吨(公吨)", 1000),
    u("公担", 100),
    u("克拉", F(1, 5000)),          # metric carat, 200 mg
    u("担", 100 * SHI_JIN),
    u("市斤", SHI_JIN),
    u("市两", SHI_JIN / 10),
    u("市钱", SHI_JIN / 100),
    u("市分", SHI_JIN / 1000),
    u("市厘", SHI_JIN / 10000),
    u("台斤", F(3, 5)),
    u("台两", F(3, 5) / 16),
    u("港斤(司马斤)", F("0.60478982")),  # Weights and Measures Ordinance (Hong Kong)
    u("磅", POUND),
    u("盎司(常衡)", OUNCE),
    u("打兰(常衡)", OUNCE / 16),
    u("格令", GRAIN),
    u("英石", 14 * POUND),
    u("英担(112磅)", 112 * POUND),
    u("美担(100磅)", 100 * POUND),
    u("长吨(英吨)", 2240 * POUND),
    u("短吨(美吨)", 2000 * POUND),
    u("金衡盎司", TROY_OUNCE),
    u("金衡磅", 12 * TROY_OUNCE),
    u("英钱(金衡)", TROY_OUNCE / 20),  # pennyweight
    u("斯勒格", POUND * G0 / FOOT),  # 1 lbf s2/ft
]

FORCE = [
    u("牛顿", 1),
    u("千牛顿", 1000),
    u("兆牛顿", 10 ** 6),
    u("毫牛顿", F(1, 1000)),
    u("微牛顿", F(1, 10 ** 6)),
    u("千克力(公斤力)", KGF),
    u("克力", KGF / 1000),
    u("吨力(公吨力)", 1000 * KGF),
    u("达因", DYNE),
    u("磅力", LBF),
    u("盎司力", LBF / 16),
    u("千磅力", 1000 * LBF),
    u("短吨力", 2000 * LBF),
    u("长吨力", 2240 * LBF),
    u("磅达", POUND * FOOT),        # 1 lb x 1 ft/s2
    u("斯坦", 1000),                # sthene: 1 t x 1 m/s2
]

PRESSURE = [
    u("帕斯卡", 1),
    u("千帕", 1000),
    u("兆帕", 10 ** 6),
    u("百帕", 100),
    u("吉帕", 10 ** 9),
    u("巴", 10 ** 5),
    u("毫巴", 100),
    u("标准大气压", ATM),
    u("工程大气压", KGF * 10 ** 4),  # 1 kgf/cm2
    u("千克力/平方厘米", KGF * 10 ** 4),
    u("千克力/平方米", KGF),
    u("毫米汞柱", MMHG),
    u("厘米汞柱", 10 * MMHG),
    u("英寸汞柱", F("25.4") * MMHG),
    u("托", ATM / 760),
    u("毫米水柱", WATER_MM),
    u("米水柱", 1000 * WATER_MM),
    u("英寸水柱", F("25.4") * WATER_MM),
    u("英尺水柱", F("304.8") * WATER_MM),
    u("磅力/平方英寸", LBF / INCH ** 2),
    u("千磅力/平方英寸", 1000 * LBF / INCH ** 2),
    u("磅力/平方英尺", LBF / FOOT ** 2),
    u("牛顿/平方毫米", 10 ** 6),
    u("牛顿/平方米", 1),
    u("达因/平方厘米", DYNE * 10 ** 4),
]

# The two energy categories hold the same units: work puts the mechanical and electrical ones
# first, energy the heat and fuel ones.
E = {
    "焦耳": 1,
    "千焦": 1000,
    "兆焦": 10 ** 6,
    "吉焦": 10 ** 9,
    "毫焦": F(1, 1000),
    "牛顿·米": 1,
    "千克力·米": KGF,
    "磅力·英尺": LBF * FOOT,
    "磅力·英寸": LBF * INCH,
    "英尺·磅达": POUND * FOOT * FOOT,
    "尔格": F(1, 10 ** 7),
    "达因·厘米": DYNE / 100,
    "瓦·秒": 1,
    "瓦·时": HOUR,
    "千瓦时(度)": KWH,
    "兆瓦时": 1000 * KWH,
    "马力·时(米制)": HP_METRIC * HOUR,
    "马力·时(英制)": HP_MECH * HOUR,
    "卡(国际)": CAL_IT,
    "千卡(国际)": 1000 * CAL_IT,
    "卡(热化学)": CAL_TH,
    "千卡(热化学)": 1000 * CAL_TH,
    "英热单位(国际)": BTU_IT,
    "英热单位(热化学)": BTU_TH,
    "撒姆(美国)": F(105480400),    # US therm, 10^5 Btu (ISO)
    "夸德": 10 ** 15 * BTU_IT,
    "电子伏特": EV,
    "千电子伏特": 1000 * EV,
    "兆电子伏特": 10 ** 6 * EV,
    "吉电子伏特": 10 ** 9 * EV,
    "吨TNT当量": 10 ** 9 * CAL_TH,
    "千吨TNT当量": 10 ** 12 * CAL_TH,
    "百万吨TNT当量": 10 ** 15 * CAL_TH,
    "千克标准煤": F(29307000),       # 29307 kJ, GB/T 2589
    "吨标准煤": F(29307000000),
}

WORK_ORDER = [
    "焦耳", "千焦", "兆焦", "吉焦", "毫焦", "牛顿·米", "千克力·米", "磅力·英尺", "磅力·英寸",
    "英尺·磅达", "尔格", "达因·厘米", "瓦·秒", "瓦·时", "千瓦时(度)", "兆瓦时",
    "马力·时(米制)", "马力·时(英制)", "卡(国际)", "千卡(国际)", "卡(热化学)", "千卡(热化学)",
    "英热单位(国际)", "英热单位(热化学)", "电子伏特", "千电子伏特", "兆电子伏特",
    "吉电子伏特", "撒姆(美国)", "夸德", "吨TNT当量", "千吨TNT当量", "百万吨TNT当量",
    "千克标准煤", "吨标准煤",
]

ENERGY_ORDER = [
    "焦耳", "千焦", "兆焦", "吉焦", "毫焦", "千瓦时(度)", "瓦·时", "兆瓦时", "卡(国际)",
    "千卡(国际)", "卡(热化学)", "千卡(热化学)", "英热单位(国际)", "英热单位(热化学)",
    "撒姆(美国)", "夸德", "电子伏特", "千电子伏特", "兆电子伏特", "吉电子伏特", "尔格",
    "千克标准煤", "吨标准煤", "吨TNT当量", "千吨TNT当量", "百万吨TNT当量", "牛顿·米",
    "千克力·米", "磅力·英尺", "磅力·英寸", "英尺·磅达", "达因·厘米", "瓦·秒",
    "马力·时(米制)", "马力·时(英制)",
]

WORK = [u(n, E[n]) for n in WORK_ORDER]
ENERGY = [u(n, E[n]) for n in ENERGY_ORDER]

FT3 = FOOT ** 3
IN3 = INCH ** 3
YD3 = YARD ** 3

DENSITY = [
    u("千克/立方米", 1),
    u("克/立方厘米", 1000),
    u("克/毫升", 1000),
    u("千克/升", 1000),
    u("克/升", 1),
    u("吨/立方米", 1000),
    u("克/立方米", F(1, 1000)),
    u("毫克/立方米", F(1, 10 ** 6)),
    u("微克/立方米", F(1, 10 ** 9)),
    u("毫克/升", F(1, 1000)),
    u("毫克/立方厘米", 1),
    u("磅/立方英尺", POUND / FT3),
    u("磅/立方英寸", POUND / IN3),
    u("磅/立方码", POUND / YD3),
    u("磅/美制加仑", POUND / US_GALLON),
    u("磅/英制加仑", POUND / UK_GALLON),
    u("盎司/立方英寸", OUNCE / IN3),
    u("盎司/美制加仑", OUNCE / US_GALLON),
    u("盎司/英制加仑", OUNCE / UK_GALLON),
    u("短吨/立方码", 2000 * POUND / YD3),
    u("长吨/立方码", 2240 * POUND / YD3),
    u("斯勒格/立方英尺", POUND * G0 / FOOT / FT3),
]

STORAGE = [
    u("字节", BYTE),
    u("位(bit)", BIT),
    u("半字节", 4 * BIT),
    u("千字节(KB)", 10 ** 3),
    u("兆字节(MB)", 10 ** 6),
    u("吉字节(GB)", 10 ** 9),
    u("太字节(TB)", 10 ** 12),
    u("拍字节(PB)", 10 ** 15),
    u("艾字节(EB)", 10 ** 18),
    u("泽字节(ZB)", 10 ** 21),
    u("尧字节(YB)", 10 ** 24),
    u("KiB(2^10字节)", 2 ** 10),
    u("MiB(2^20字节)", 2 ** 20),
    u("GiB(2^30字节)", 2 ** 30),
    u("TiB(2^40字节)", 2 ** 40),
    u("PiB(2^50字节)", 2 ** 50),
    u("EiB(2^60字节)", 2 ** 60),
    u("ZiB(2^70字节)", 2 ** 70),
    u("YiB(2^80字节)", 2 ** 80),
    u("千位(kbit)", 10 ** 3 * BIT),
    u("兆位(Mbit)", 10 ** 6 * BIT),
    u("吉位(Gbit)", 10 ** 9 * BIT),
    u("太位(Tbit)", 10 ** 12 * BIT),
    u("Kibit(2^10位)", 2 ** 10 * BIT),
    u("Mibit(2^20位)", 2 ** 20 * BIT),
    u("Gibit(2^30位)", 2 ** 30 * BIT),
]

ACCELERATION = [
    u("米/二次方秒", 1),
    u("厘米/二次方秒", F(1, 100)),
    u("毫米/二次方秒", F(1, 1000)),
    u("千米/二次方秒", 1000),
    u("伽(Gal)", F(1, 100)),
    u("毫伽", F(1, 10 ** 5)),
    u("微伽", F(1, 10 ** 8)),
    u("重力加速度(g)", G0),
    u("英尺/二次方秒", FOOT),
    u("英寸/二次方秒", INCH),
    u("码/二次方秒", YARD),
    u("英里/二次方秒", MILE),
    u("千米/(时·秒)", F(1000) / HOUR),
    u("英里/(时·秒)", MILE / HOUR),
    u("节/秒", NAUTICAL_MILE / HOUR),
    u("千米/二次方时", F(1000) / HOUR ** 2),
]

VELOCITY = [
    u("米/秒", 1),
    u("千米/时", F(1000) / HOUR),
    u("千米/秒", 1000),
    u("千米/分", F(1000) / MINUTE),
    u("米/分", 1 / MINUTE),
    u("米/时", 1 / HOUR),
    u("厘米/秒", F(1, 100)),
    u("毫米/秒", F(1, 1000)),
    u("英里/时", MILE / HOUR),
    u("英里/分", MILE / MINUTE),
    u("英里/秒", MILE),
    u("英尺/秒", FOOT),
    u("英尺/分", FOOT / MINUTE),
    u("英寸/秒", INCH),
    u("码/秒", YARD),
    u("节", NAUTICAL_MILE / HOUR),
    u("光速(真空)", 299792458),
]

TIME = [
    u("秒", 1),
    u("分钟", MINUTE),
    u("小时", HOUR),
    u("天", DAY),
    u("周", 7 * DAY),
    u("月(30天)", 30 * DAY),
    u("月(平均)", F("365.2425") * DAY / 12),  # mean Gregorian month
    u("年(365天)", 365 * DAY),
    u("闰年(366天)", 366 * DAY),
    u("格里历年", F("365.2425") * DAY),
    u("儒略年", F("365.25") * DAY),
    u("毫秒", F(1, 1000)),
    u("微秒", F(1, 10 ** 6)),
    u("纳秒", F(1, 10 ** 9)),
    u("皮秒", F(1, 10 ** 12)),
    u("飞秒", F(1, 10 ** 15)),
    u("刻(15分钟)", 15 * MINUTE),
    u("时辰(2小时)", 2 * HOUR),
]

KINEMATIC_VISCOSITY = [
    u("平方米/秒", 1),
    u("平方米/分", 1 / MINUTE),
    u("平方米/时", 1 / HOUR),
    u("平方分米/秒", F(1, 100)),
    u("平方厘米/秒", F(1, 10 ** 4)),
    u("平方毫米/秒", F(1, 10 ** 6)),
    u("斯托克斯(St)", F(1, 10 ** 4)),
    u("厘斯(cSt)", F(1, 10 ** 6)),
    u("平方英尺/秒", FOOT ** 2),
    u("平方英尺/分", FOOT ** 2 / MINUTE),
    u("平方英尺/时", FOOT ** 2 / HOUR),
    u("平方英寸/秒", INCH ** 2),
    u("平方英寸/分", INCH ** 2 / MINUTE),
]

DYNAMIC_VISCOSITY = [
    u("帕斯卡·秒", 1),
    u("毫帕·秒", F(1, 1000)),
    u("泊(P)", F(1, 10)),
    u("厘泊(cP)", F(1, 1000)),
    u("微泊", F(1, 10 ** 7)),
    u("千克/(米·秒)", 1),
    u("千克/(米·时)", 1 / HOUR),
    u("牛顿·秒/平方米", 1),
    u("克/(厘米·秒)", F(1, 10)),
    u("达因·秒/平方厘米", F(1, 10)),
    u("千克力·秒/平方米", KGF),
    u("磅力·秒/平方英寸", LBF / INCH ** 2),   # the reyn
    u("磅力·秒/平方英尺", LBF / FOOT ** 2),
    u("磅/(英尺·秒)", POUND / FOOT),
    u("磅/(英尺·时)", POUND / FOOT / HOUR),
    u("斯勒格/(英尺·秒)", POUND * G0 / FOOT / FOOT),
]

VOLUME_FLOW = [
    u("立方米/秒", 1),
    u("立方米/分", 1 / MINUTE),
    u("立方米/时", 1 / HOUR),
    u("立方米/天", 1 / DAY),
    u("升/秒", LITRE),
    u("升/分", LITRE / MINUTE),
    u("升/时", LITRE / HOUR),
    u("毫升/秒", LITRE / 1000),
    u("毫升/分", LITRE / 1000 / MINUTE),
    u("毫升/时", LITRE / 1000 / HOUR),
    u("立方英尺/秒", FT3),
    u("立方英尺/分", FT3 / MINUTE),
    u("立方英尺/时", FT3 / HOUR),
    u("立方英寸/分", IN3 / MINUTE),
    u("美制加仑/秒", US_GALLON),
    u("美制加仑/分", US_GALLON / MINUTE),
    u("美制加仑/时", US_GALLON / HOUR),
    u("美制加仑/天", US_GALLON / DAY),
    u("英制加仑/秒", UK_GALLON),
    u("英制加仑/分", UK_GALLON / MINUTE),
    u("英制加仑/时", UK_GALLON / HOUR),
    u("英制加仑/天", UK_GALLON / DAY),
    u("桶/天(石油)", 42 * US_GALLON / DAY),
    u("英亩·英尺/天", ACRE * FOOT / DAY),
]

MASS_FLOW = [
    u("千克/秒", 1),
    u("千克/分", 1 / MINUTE),
    u("千克/时", 1 / HOUR),
    u("千克/天", 1 / DAY),
    u("克/秒", F(1, 1000)),
    u("克/分", F(1, 1000) / MINUTE),
    u("克/时", F(1, 1000) / HOUR),
    u("毫克/秒", F(1, 10 ** 6)),
    u("吨/秒", 1000),
    u("吨/时", 1000 / HOUR),
    u("吨/天", 1000 / DAY),
    u("磅/秒", POUND),
    u("磅/分", POUND / MINUTE),
    u("磅/时", POUND / HOUR),
    u("磅/天", POUND / DAY),
    u("盎司/秒", OUNCE),
    u("短吨/时", 2000 * POUND / HOUR),
    u("长吨/时", 2240 * POUND / HOUR),
]

# Luminous intensity has few units of exact size; the old flame standards (international and
# Hefner candles) differ between sources and are left out rather than given a doubtful factor.
LUMINOUS_INTENSITY = [
    u("坎德拉", 1),
    u("毫坎德拉", F(1, 1000)),
    u("微坎德拉", F(1, 10 ** 6)),
    u("千坎德拉", 1000),
    u("兆坎德拉", 10 ** 6),
    u("烛光", 1),                  # the modern candlepower is the candela
    u("流明/球面度", 1),
    u("纳坎德拉", F(1, 10 ** 9)),   # indicator LEDs and faint sources
    u("厘坎德拉", F(1, 100)),
    u("分坎德拉", F(1, 10)),
    u("百坎德拉", 100),
    u("吉坎德拉", 10 ** 9),         # searchlights and lighthouses
]

LUMINANCE = [
    u("坎德拉/平方米", 1),
    u("尼特", 1),
    u("千坎德拉/平方米", 1000),
    u("坎德拉/平方厘米", 10 ** 4),
    u("熙提", 10 ** 4),
    u("毫熙提", 10),
    u("坎德拉/平方英尺", 1 / FOOT ** 2),
    u("坎德拉/平方英寸", 1 / INCH ** 2),
    u("朗伯", 10 ** 4 / PI),        # 1/pi cd/cm2
    u("毫朗伯", 10 / PI),
    u("英尺朗伯", 1 / PI / FOOT ** 2),
    u("阿熙提", 1 / PI),            # 1/pi cd/m2
    u("布朗德尔", 1 / PI),
    u("斯科特", F(1, 1000) / PI),
]

# (caption, units); index + 1 is the category number. Categories 21..32 are left to the user.
CATEGORIES = [
    ("长度", LENGTH),
    ("面积", AREA),
    ("体积", VOLUME),
    ("温度", None),
    ("质量", MASS),
    ("力", FORCE),
    ("压强", PRESSURE),
    ("功", WORK),
    ("能", ENERGY),
    ("密度", DENSITY),
    ("计算机容量", STORAGE),
    ("加速度", ACCELERATION),
    ("速度", VELOCITY),
    ("时间", TIME),
    ("运动粘度", KINEMATIC_VISCOSITY),
    ("动力粘度", DYNAMIC_VISCOSITY),
    ("体积流量", VOLUME_FLOW),
    ("质量流量", MASS_FLOW),
    ("发光强度", LUMINOUS_INTENSITY),
    ("亮度", LUMINANCE),
] + [("自定义", [])] * 12

GENERAL_SETTINGS = [
    ("记住最后类别", "1"),
    ("最后的类别", "0"),
    ("小数保留位数", "6"),
    ("是否千位分隔", "1"),
    ("跨度", "245"),
    ("上下间隔", "20"),
    ("每列个数", "17"),
    ("界面风格", "1"),
    ("数值显示方式", "有效数字"),  # a new user sees significant digits
]

MAX_UNITS = 49


def factor_text(size):
    """The factor 1/size: the shortest text of its correctly rounded double, positional."""
    x = 1 / F(size)
    if x <= 0:
        raise ValueError("factor must be positive")
    # Fraction to float rounds correctly; repr gives the shortest digits that read back as it.
    text = format(Decimal(repr(float(x))), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if float(text) != float(x):
        raise ValueError(f"{text} does not read back as the factor of {size}")
    return text


def build_lines():
    lines = ["[通用设置]"]
    lines += [f"{k}={v}" for k, v in GENERAL_SETTINGS]
    lines += ["", "[按钮的命名]"]
    lines += [f"unit{i}={caption}" for i, (caption, _) in enumerate(CATEGORIES, 1)]
    for number, (caption, units) in enumerate(CATEGORIES, 1):
        lines += ["", f"[unit{number}]"]
        start = (number - 1) * 50 + 1
        if units is None:  # temperature: fixed scales, factors unused
            entries = [(name, "1") for name in TEMPERATURE]
        else:
            entries = [(name, factor_text(size)) for name, size in units]
        if len(entries) > MAX_UNITS:
            raise ValueError(f"unit{number} has {len(entries)} units, room for {MAX_UNITS}")
        names = [name for name, _ in entries]
        if len(set(names)) != len(names):
            raise ValueError(f"unit{number} repeats a name")
        for i, (name, text) in enumerate(entries, 1):
            if "," in name:
                raise ValueError(f"comma in unit name {name}")
            lines.append(f"{start + i}={name},{text}")
    return lines


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                    "config.dat")
    data = ("\r\n".join(build_lines()) + "\r\n").encode("gbk")
    with open(out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
