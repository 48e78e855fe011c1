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

The symbols and English names of the shipped units ("km", "kilometre") are not part of
config.dat: they go to unit_symbols.cpp beside it, which the program compiles in to find units by
them. Nor are the rules of the shipped units that convert by no factor (the temperature scales,
the fuel economies): they go to unit_rules.cpp, where the program finds each by the unit's name.
The English names of the units and the category captions, which the windows show when they speak
English, go to unit_english.cpp.

Usage: make_catalogue.py [output path]   (default: config.dat beside this script)
"""

import os
import re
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


def u(name, size, *symbols):
    """One unit: its name, the size of one of it in the category's reference unit, and the
    symbols and English names by which the program also finds it ("km", "kilometre")."""
    return (name, F(size), symbols)


class Reciprocal:
    """The size of a unit that counts the reciprocal of its category's quantity: a value of it is
    `constant` divided by the value in the reference unit (公里/升 = 100 / 升/百公里)."""

    def __init__(self, constant):
        self.constant = F(constant)


def r(name, constant, *symbols):
    """A unit whose value is `constant` / the reference unit's value."""
    return (name, Reciprocal(constant), symbols)


# ---------------------------------------------------------------------------------------------
# The categories: caption, reference unit first, then the units in display order.

LENGTH = [
    u("米", 1, "m", "metre", "meter"),
    u("千米(公里)", 1000, "km", "kilometre", "kilometer"),
    u("分米", F(1, 10), "dm", "decimetre", "decimeter"),
    u("厘米", F(1, 100), "cm", "centimetre", "centimeter"),
    u("毫米", F(1, 1000), "mm", "millimetre", "millimeter"),
    u("丝(0.01毫米)", F(1, 10 ** 5)),
    u("微米", F(1, 10 ** 6), "μm", "micrometre", "micrometer", "micron"),
    u("纳米", F(1, 10 ** 9), "nm", "nanometre", "nanometer"),
    u("皮米", F(1, 10 ** 12), "pm", "picometre", "picometer"),
    u("埃", F(1, 10 ** 10), "Å", "angstrom"),
    u("市里", 1500 * SHI_CHI),     # 150 丈 = 500 m
    u("丈", 10 * SHI_CHI),
    u("市尺", SHI_CHI),
    u("市寸", SHI_CHI / 10),
    u("市分", SHI_CHI / 100),
    u("市厘", SHI_CHI / 1000),
    u("台尺", TAI_CHI),
    u("台寸", TAI_CHI / 10),
    u("英里", MILE, "mi", "mile"),
    u("码", YARD, "yd", "yard"),
    u("英尺", FOOT, "ft", "foot", "feet"),
    u("英寸", INCH, "in", "inch"),
    u("密耳(mil)", MIL, "mil", "thou"),
    u("海里", NAUTICAL_MILE, "nmi", "nautical mile"),
    u("英寻", FATHOM, "ftm", "fathom"),
    u("链", CHAIN, "ch", "chain"),
    u("弗隆", FURLONG, "fur", "furlong"),
    u("杆", ROD, "rd", "rod"),
    u("美国测量英尺", US_SURVEY_FOOT, "ftUS", "survey foot"),
    u("磅(字号)", DTP_POINT, "pt", "point"),
    u("派卡", 12 * DTP_POINT, "pica"),
    u("光年", LIGHT_YEAR, "ly", "light-year", "light year"),
    u("天文单位", AU, "au", "astronomical unit"),
    u("秒差距", PARSEC, "pc", "parsec"),
]

AREA = [
    u("平方米", 1, "m²", "sq m", "square metre", "square meter"),
    u("平方千米", 10 ** 6, "km²", "sq km", "square kilometre"),
    u("公顷", 10 ** 4, "ha", "hectare"),
    u("公亩", 100, "a", "are"),
    u("平方分米", F(1, 100), "dm²"),
    u("平方厘米", F(1, 10 ** 4), "cm²"),
    u("平方毫米", F(1, 10 ** 6), "mm²"),
    u("亩", MU, "mu"),
    u("市顷", 100 * MU),
    u("分(0.1亩)", MU / 10),
    u("平方市里", (1500 * SHI_CHI) ** 2),
    u("平方丈", (10 * SHI_CHI) ** 2),
    u("平方市尺", SHI_CHI ** 2),
    u("平方市寸", (SHI_CHI / 10) ** 2),
    u("坪", PING, "tsubo"),
    u("平方英里", MILE ** 2, "mi²", "sq mi", "square mile"),
    u("英亩", ACRE, "ac", "acre"),
    u("路得", ACRE / 4, "rood"),
    u("平方杆", ROD ** 2, "rd²", "square rod"),
    u("平方码", YARD ** 2, "yd²", "sq yd", "square yard"),
    u("平方英尺", FOOT ** 2, "ft²", "sq ft", "square foot", "square feet"),
    u("平方英寸", INCH ** 2, "in²", "sq in", "square inch"),
    u("平方海里", NAUTICAL_MILE ** 2, "nmi²", "square nautical mile"),
    u("圆密耳", PI / 4 * MIL ** 2, "cmil", "circular mil"),
    u("靶恩", F(1, 10 ** 28), "b", "barn"),
]

VOLUME = [
    u("立方米", 1, "m³", "cubic metre", "cubic meter"),
    u("升", LITRE, "L", "litre", "liter"),
    u("毫升", LITRE / 1000, "mL", "millilitre", "milliliter"),
    u("立方分米", F(1, 10 ** 3), "dm³"),
    u("立方厘米", F(1, 10 ** 6), "cm³", "cc"),
    u("立方毫米", F(1, 10 ** 9), "mm³"),
    u("百升", 100 * LITRE, "hL", "hectolitre"),
    u("分升", LITRE / 10, "dL", "decilitre"),
    u("厘升", LITRE / 100, "cL", "centilitre"),
    u("微升", LITRE / 10 ** 6, "μL", "microlitre"),
    u("市石", 100 * LITRE),        # 1 石 = 10 斗 = 100 市升
    u("市斗", 10 * LITRE),
    u("市升", LITRE),
    u("市合", LITRE / 10),
    u("市勺", LITRE / 100),
    u("美制加仑", US_GALLON, "gal", "US gal", "gallon"),
    u("美制夸脱", US_GALLON / 4, "qt", "US qt", "quart"),
    u("美制品脱", US_GALLON / 8, "US pt", "pint"),
    u("美制杯", US_GALLON / 16, "cup", "US cup"),
    u("美制液量盎司", US_GALLON / 128, "fl oz", "US fl oz", "fluid ounce"),
    u("美制汤匙", US_GALLON / 256, "tbsp", "tablespoon"),
    u("美制茶匙", US_GALLON / 768, "tsp", "teaspoon"),
    u("美制蒲式耳", US_BUSHEL, "bu", "bushel"),
    u("英制加仑", UK_GALLON, "imp gal", "UK gal", "imperial gallon"),
    u("英制夸脱", UK_GALLON / 4, "imp qt", "UK qt"),
    u("英制品脱", UK_GALLON / 8, "imp pt", "UK pt", "imperial pint"),
    u("英制液量盎司", UK_GALLON / 160, "imp fl oz", "UK fl oz"),
    u("英制蒲式耳", 8 * UK_GALLON, "imp bu", "UK bu"),
    u("桶(石油)", 42 * US_GALLON, "bbl", "barrel", "oil barrel"),
    u("汤匙(15毫升)", 15 * LITRE / 1000, "metric tablespoon"),
    u("茶匙(5毫升)", 5 * LITRE / 1000, "metric teaspoon"),
    u("立方英寸", INCH ** 3, "in³", "cu in", "cubic inch"),
    u("立方英尺", FOOT ** 3, "ft³", "cu ft", "cubic foot", "cubic feet"),
    u("立方码", YARD ** 3, "yd³", "cu yd", "cubic yard"),
    u("英亩·英尺", ACRE * FOOT, "ac·ft", "acre-foot"),
    u("注册吨", 100 * FOOT ** 3, "GRT", "register ton"),
]

# Keys 152..156: the scales, converted by the rules of SCALE_RULES below; their factors are unused.
TEMPERATURE = [
    ("摄氏度", "°C", "℃", "degC", "celsius"),
    ("开尔文", "K", "kelvin"),
    ("列氏度", "°Ré", "°Re", "degRe", "réaumur", "reaumur"),
    ("华氏度", "°F", "℉", "degF", "fahrenheit"),
    ("兰氏度", "°R", "degR", "rankine"),
]

# Each scale against degrees Celsius, the base of the temperature category: (before, scale,
# divides, after, absolute) for the value ((C + before) x or / scale) + after, where absolute says
# that 0 of the scale is absolute zero; then the formula its tool tip shows. The constants and the
# order of operations are the definition: Celsius to Rankine adds before it multiplies, and back
# it divides before it subtracts.
SCALE_RULES = {
    "摄氏度": ((0, 1, False, 0, False), ""),
    "开尔文": ((F("273.15"), 1, False, 0, True), "K = °C + 273.15"),
    "列氏度": ((0, F("1.25"), True, 0, False), "°Ré = °C × 4/5"),
    "华氏度": ((0, F("1.8"), False, 32, False), "°F = °C × 9/5 + 32"),
    "兰氏度": ((F("273.15"), F("1.8"), False, 0, True), "°R = (°C + 273.15) × 9/5"),
}

MASS = [
    u("千克(公斤)", 1, "kg", "kilogram", "kilo"),
    u("克", F(1, 1000), "g", "gram", "gramme"),
    u("毫克", F(1, 10 ** 6), "mg", "milligram"),
    u("微克", F(1, 10 ** 9), "μg", "mcg", "microgram"),
    u("吨(公吨)", 1000, "t", "tonne", "metric ton"),
    u("公担", 100, "q", "quintal"),
    u("克拉", F(1, 5000), "ct", "carat"),          # metric carat, 200 mg
    u("担", 100 * SHI_JIN, "picul"),
    u("市斤", SHI_JIN, "catty"),
    u("市两", SHI_JIN / 10, "tael"),
    u("市钱", SHI_JIN / 100),
    u("市分", SHI_JIN / 1000),
    u("市厘", SHI_JIN / 10000),
    u("台斤", F(3, 5), "Taiwan catty"),
    u("台两", F(3, 5) / 16, "Taiwan tael"),
    u("港斤(司马斤)", F("0.60478982"), "Hong Kong catty"),  # Weights and Measures Ordinance (Hong Kong)
    u("磅", POUND, "lb", "lbs", "pound"),
    u("盎司(常衡)", OUNCE, "oz", "ounce"),
    u("打兰(常衡)", OUNCE / 16, "dr", "dram"),
    u("格令", GRAIN, "gr", "grain"),
    u("英石", 14 * POUND, "st", "stone"),
    u("英担(112磅)", 112 * POUND, "cwt", "long hundredweight"),
    u("美担(100磅)", 100 * POUND, "sh cwt", "short hundredweight"),
    u("长吨(英吨)", 2240 * POUND, "LT", "long ton"),
    u("短吨(美吨)", 2000 * POUND, "ton", "tn", "short ton"),
    u("金衡盎司", TROY_OUNCE, "ozt", "oz t", "troy ounce"),
    u("金衡磅", 12 * TROY_OUNCE, "lb t", "troy pound"),
    u("英钱(金衡)", TROY_OUNCE / 20, "dwt", "pennyweight"),  # pennyweight
    u("斯勒格", POUND * G0 / FOOT, "slug"),  # 1 lbf s2/ft
]

FORCE = [
    u("牛顿", 1, "N", "newton"),
    u("千牛顿", 1000, "kN", "kilonewton"),
    u("兆牛顿", 10 ** 6, "MN", "meganewton"),
    u("毫牛顿", F(1, 1000), "mN", "millinewton"),
    u("微牛顿", F(1, 10 ** 6), "μN", "micronewton"),
    u("千克力(公斤力)", KGF, "kgf", "kp", "kilogram-force"),
    u("克力", KGF / 1000, "gf", "gram-force"),
    u("吨力(公吨力)", 1000 * KGF, "tf", "tonne-force"),
    u("达因", DYNE, "dyn", "dyne"),
    u("磅力", LBF, "lbf", "pound-force"),
    u("盎司力", LBF / 16, "ozf", "ounce-force"),
    u("千磅力", 1000 * LBF, "kip", "klbf"),
    u("短吨力", 2000 * LBF, "short ton-force"),
    u("长吨力", 2240 * LBF, "long ton-force"),
    u("磅达", POUND * FOOT, "pdl", "poundal"),        # 1 lb x 1 ft/s2
    u("斯坦", 1000, "sn", "sthene"),                # sthene: 1 t x 1 m/s2
]

PRESSURE = [
    u("帕斯卡", 1, "Pa", "pascal"),
    u("千帕", 1000, "kPa", "kilopascal"),
    u("兆帕", 10 ** 6, "MPa", "megapascal"),
    u("百帕", 100, "hPa", "hectopascal"),
    u("吉帕", 10 ** 9, "GPa", "gigapascal"),
    u("巴", 10 ** 5, "bar"),
    u("毫巴", 100, "mbar", "millibar"),
    u("标准大气压", ATM, "atm", "atmosphere"),
    u("工程大气压", KGF * 10 ** 4, "at", "technical atmosphere"),  # 1 kgf/cm2
    u("千克力/平方厘米", KGF * 10 ** 4, "kgf/cm²", "ksc"),
    u("千克力/平方米", KGF, "kgf/m²"),
    u("毫米汞柱", MMHG, "mmHg"),
    u("厘米汞柱", 10 * MMHG, "cmHg"),
    u("英寸汞柱", F("25.4") * MMHG, "inHg"),
    u("托", ATM / 760, "Torr"),
    u("毫米水柱", WATER_MM, "mmH2O", "mmAq"),
    u("米水柱", 1000 * WATER_MM, "mH2O"),
    u("英寸水柱", F("25.4") * WATER_MM, "inH2O"),
    u("英尺水柱", F("304.8") * WATER_MM, "ftH2O"),
    u("磅力/平方英寸", LBF / INCH ** 2, "psi", "lbf/in²"),
    u("千磅力/平方英寸", 1000 * LBF / INCH ** 2, "ksi"),
    u("磅力/平方英尺", LBF / FOOT ** 2, "psf", "lbf/ft²"),
    u("牛顿/平方毫米", 10 ** 6, "N/mm²"),
    u("牛顿/平方米", 1, "N/m²"),
    u("达因/平方厘米", DYNE * 10 ** 4, "dyn/cm²", "barye", "Ba"),
]

# Work holds the units of mechanical work (a force along a distance, a power over a time); energy
# those of heat, electricity, atomic physics and fuel equivalents. The joule and its multiples
# and the erg are both.
JOULES = [
    u("焦耳", 1, "J", "joule"),
    u("千焦", 1000, "kJ", "kilojoule"),
    u("兆焦", 10 ** 6, "MJ", "megajoule"),
    u("毫焦", F(1, 1000), "mJ", "millijoule"),
]
JOULES_LARGE = [u("吉焦", 10 ** 9, "GJ", "gigajoule")]
ERG = [u("尔格", F(1, 10 ** 7), "erg")]

WORK = JOULES + [
    u("牛顿·米", 1, "N·m", "newton metre"),
    u("千牛顿·米", 1000, "kN·m"),
    u("千克力·米", KGF, "kgf·m", "kgm"),
    u("克力·厘米", KGF / 10 ** 5, "gf·cm"),
    u("吨力·米", 1000 * KGF, "tf·m"),
    u("磅力·英尺", LBF * FOOT, "ft·lbf", "lbf·ft", "ft-lb"),
    u("磅力·英寸", LBF * INCH, "in·lbf", "lbf·in", "in-lb"),
    u("英尺·磅达", POUND * FOOT * FOOT, "ft·pdl"),
] + ERG + [
    u("达因·厘米", DYNE / 100, "dyn·cm"),
    u("马力·时(米制)", HP_METRIC * HOUR, "PS·h"),
    u("马力·时(英制)", HP_MECH * HOUR, "hp·h"),
]

ENERGY = JOULES + JOULES_LARGE + [
    u("千瓦时(度)", KWH, "kWh", "kW·h", "kilowatt hour"),
    u("瓦·时", HOUR, "Wh", "W·h", "watt hour"),
    u("兆瓦时", 1000 * KWH, "MWh"),
    u("瓦·秒", 1, "W·s"),
    u("卡(国际)", CAL_IT, "cal", "cal_IT", "calorie"),
    u("千卡(国际)", 1000 * CAL_IT, "kcal", "kcal_IT", "kilocalorie"),
    u("卡(热化学)", CAL_TH, "cal_th", "thermochemical calorie"),
    u("千卡(热化学)", 1000 * CAL_TH, "kcal_th"),
    u("英热单位(国际)", BTU_IT, "Btu", "Btu_IT", "British thermal unit"),
    u("英热单位(热化学)", BTU_TH, "Btu_th"),
    u("撒姆(美国)", F(105480400), "thm", "therm"),    # US therm, 10^5 Btu (ISO)
    u("夸德", 10 ** 15 * BTU_IT, "quad"),
    u("电子伏特", EV, "eV", "electronvolt"),
    u("千电子伏特", 1000 * EV, "keV"),
    u("兆电子伏特", 10 ** 6 * EV, "MeV"),
    u("吉电子伏特", 10 ** 9 * EV, "GeV"),
] + ERG + [
    u("千克标准煤", F(29307000), "kgce"),         # 29307 kJ, GB/T 2589
    u("吨标准煤", F(29307000000), "tce"),
    u("吨油当量", 10 ** 10 * CAL_IT, "toe"),      # IEA: 10^7 kcal (IT)
    u("吨TNT当量", 10 ** 9 * CAL_TH, "tTNT", "ton of TNT"),
    u("千吨TNT当量", 10 ** 12 * CAL_TH, "kt TNT", "kiloton"),
    u("百万吨TNT当量", 10 ** 15 * CAL_TH, "Mt TNT", "megaton"),
]

FT3 = FOOT ** 3
IN3 = INCH ** 3
YD3 = YARD ** 3

DENSITY = [
    u("千克/立方米", 1, "kg/m³"),
    u("克/立方厘米", 1000, "g/cm³", "g/cc"),
    u("克/毫升", 1000, "g/mL"),
    u("千克/升", 1000, "kg/L"),
    u("克/升", 1, "g/L"),
    u("吨/立方米", 1000, "t/m³"),
    u("克/立方米", F(1, 1000), "g/m³"),
    u("毫克/立方米", F(1, 10 ** 6), "mg/m³"),
    u("微克/立方米", F(1, 10 ** 9), "μg/m³"),
    u("毫克/升", F(1, 1000), "mg/L"),
    u("毫克/立方厘米", 1, "mg/cm³"),
    u("磅/立方英尺", POUND / FT3, "lb/ft³", "pcf"),
    u("磅/立方英寸", POUND / IN3, "lb/in³"),
    u("磅/立方码", POUND / YD3, "lb/yd³"),
    u("磅/美制加仑", POUND / US_GALLON, "lb/gal", "ppg"),
    u("磅/英制加仑", POUND / UK_GALLON, "lb/imp gal"),
    u("盎司/立方英寸", OUNCE / IN3, "oz/in³"),
    u("盎司/美制加仑", OUNCE / US_GALLON, "oz/gal"),
    u("盎司/英制加仑", OUNCE / UK_GALLON, "oz/imp gal"),
    u("短吨/立方码", 2000 * POUND / YD3, "ton/yd³"),
    u("长吨/立方码", 2240 * POUND / YD3, "long ton/yd³"),
    u("斯勒格/立方英尺", POUND * G0 / FOOT / FT3, "slug/ft³"),
]

STORAGE = [
    u("字节", BYTE, "B", "byte"),
    u("位(bit)", BIT, "bit"),
    u("半字节", 4 * BIT, "nibble"),
    u("千字节(KB)", 10 ** 3, "kB", "kilobyte"),
    u("兆字节(MB)", 10 ** 6, "megabyte"),
    u("吉字节(GB)", 10 ** 9, "gigabyte"),
    u("太字节(TB)", 10 ** 12, "terabyte"),
    u("拍字节(PB)", 10 ** 15, "petabyte"),
    u("艾字节(EB)", 10 ** 18, "exabyte"),
    u("泽字节(ZB)", 10 ** 21, "zettabyte"),
    u("尧字节(YB)", 10 ** 24, "yottabyte"),
    u("KiB(2^10字节)", 2 ** 10, "kibibyte"),
    u("MiB(2^20字节)", 2 ** 20, "mebibyte"),
    u("GiB(2^30字节)", 2 ** 30, "gibibyte"),
    u("TiB(2^40字节)", 2 ** 40, "tebibyte"),
    u("PiB(2^50字节)", 2 ** 50, "pebibyte"),
    u("EiB(2^60字节)", 2 ** 60, "exbibyte"),
    u("ZiB(2^70字节)", 2 ** 70, "zebibyte"),
    u("YiB(2^80字节)", 2 ** 80, "yobibyte"),
    u("千位(kbit)", 10 ** 3 * BIT, "kilobit"),
    u("兆位(Mbit)", 10 ** 6 * BIT, "megabit"),
    u("吉位(Gbit)", 10 ** 9 * BIT, "gigabit"),
    u("太位(Tbit)", 10 ** 12 * BIT, "terabit"),
    u("Kibit(2^10位)", 2 ** 10 * BIT, "kibibit"),
    u("Mibit(2^20位)", 2 ** 20 * BIT, "mebibit"),
    u("Gibit(2^30位)", 2 ** 30 * BIT, "gibibit"),
]

ACCELERATION = [
    u("米/二次方秒", 1, "m/s²"),
    u("厘米/二次方秒", F(1, 100), "cm/s²"),
    u("毫米/二次方秒", F(1, 1000), "mm/s²"),
    u("千米/二次方秒", 1000, "km/s²"),
    u("伽(Gal)", F(1, 100), "galileo"),
    u("毫伽", F(1, 10 ** 5), "mGal"),
    u("微伽", F(1, 10 ** 8), "μGal"),
    u("重力加速度(g)", G0, "g0", "gn", "standard gravity"),
    u("英尺/二次方秒", FOOT, "ft/s²"),
    u("英寸/二次方秒", INCH, "in/s²"),
    u("码/二次方秒", YARD, "yd/s²"),
    u("英里/二次方秒", MILE, "mi/s²"),
    u("千米/(时·秒)", F(1000) / HOUR, "km/(h·s)", "kph/s"),
    u("英里/(时·秒)", MILE / HOUR, "mph/s"),
    u("节/秒", NAUTICAL_MILE / HOUR, "kn/s"),
    u("千米/二次方时", F(1000) / HOUR ** 2, "km/h²"),
]

VELOCITY = [
    u("米/秒", 1, "m/s"),
    u("千米/时", F(1000) / HOUR, "km/h", "kph", "kmh"),
    u("千米/秒", 1000, "km/s"),
    u("千米/分", F(1000) / MINUTE, "km/min"),
    u("米/分", 1 / MINUTE, "m/min"),
    u("米/时", 1 / HOUR, "m/h"),
    u("厘米/秒", F(1, 100), "cm/s"),
    u("毫米/秒", F(1, 1000), "mm/s"),
    u("英里/时", MILE / HOUR, "mph", "mi/h"),
    u("英里/分", MILE / MINUTE, "mi/min"),
    u("英里/秒", MILE, "mi/s"),
    u("英尺/秒", FOOT, "ft/s", "fps"),
    u("英尺/分", FOOT / MINUTE, "ft/min", "fpm"),
    u("英寸/秒", INCH, "in/s", "ips"),
    u("码/秒", YARD, "yd/s"),
    u("节", NAUTICAL_MILE / HOUR, "kn", "kt", "knot"),
    u("光速(真空)", 299792458, "c", "speed of light"),
]

TIME = [
    u("秒", 1, "s", "sec", "second"),
    u("分钟", MINUTE, "min", "minute"),
    u("小时", HOUR, "h", "hr", "hour"),
    u("天", DAY, "d", "day"),
    u("周", 7 * DAY, "wk", "week"),
    u("月(30天)", 30 * DAY, "month"),
    u("月(平均)", F("365.2425") * DAY / 12, "mean month"),  # mean Gregorian month
    u("年(365天)", 365 * DAY, "yr", "year"),
    u("闰年(366天)", 366 * DAY, "leap year"),
    u("格里历年", F("365.2425") * DAY, "Gregorian year"),
    u("儒略年", F("365.25") * DAY, "Julian year"),
    u("毫秒", F(1, 1000), "ms", "millisecond"),
    u("微秒", F(1, 10 ** 6), "μs", "microsecond"),
    u("纳秒", F(1, 10 ** 9), "ns", "nanosecond"),
    u("皮秒", F(1, 10 ** 12), "ps", "picosecond"),
    u("飞秒", F(1, 10 ** 15), "fs", "femtosecond"),
    u("刻(15分钟)", 15 * MINUTE, "quarter hour"),
    u("时辰(2小时)", 2 * HOUR),
]

KINEMATIC_VISCOSITY = [
    u("平方米/秒", 1, "m²/s"),
    u("平方米/分", 1 / MINUTE, "m²/min"),
    u("平方米/时", 1 / HOUR, "m²/h"),
    u("平方分米/秒", F(1, 100), "dm²/s"),
    u("平方厘米/秒", F(1, 10 ** 4), "cm²/s"),
    u("平方毫米/秒", F(1, 10 ** 6), "mm²/s"),
    u("斯托克斯(St)", F(1, 10 ** 4), "stokes"),
    u("厘斯(cSt)", F(1, 10 ** 6), "centistokes"),
    u("平方英尺/秒", FOOT ** 2, "ft²/s"),
    u("平方英尺/分", FOOT ** 2 / MINUTE, "ft²/min"),
    u("平方英尺/时", FOOT ** 2 / HOUR, "ft²/h"),
    u("平方英寸/秒", INCH ** 2, "in²/s"),
    u("平方英寸/分", INCH ** 2 / MINUTE, "in²/min"),
]

DYNAMIC_VISCOSITY = [
    u("帕斯卡·秒", 1, "Pa·s"),
    u("毫帕·秒", F(1, 1000), "mPa·s"),
    u("泊(P)", F(1, 10), "poise"),
    u("厘泊(cP)", F(1, 1000), "centipoise"),
    u("微泊", F(1, 10 ** 7), "μP", "micropoise"),
    u("千克/(米·秒)", 1, "kg/(m·s)"),
    u("千克/(米·时)", 1 / HOUR, "kg/(m·h)"),
    u("牛顿·秒/平方米", 1, "N·s/m²"),
    u("克/(厘米·秒)", F(1, 10), "g/(cm·s)"),
    u("达因·秒/平方厘米", F(1, 10), "dyn·s/cm²"),
    u("千克力·秒/平方米", KGF, "kgf·s/m²"),
    u("磅力·秒/平方英寸", LBF / INCH ** 2, "lbf·s/in²", "reyn"),   # the reyn
    u("磅力·秒/平方英尺", LBF / FOOT ** 2, "lbf·s/ft²"),
    u("磅/(英尺·秒)", POUND / FOOT, "lb/(ft·s)"),
    u("磅/(英尺·时)", POUND / FOOT / HOUR, "lb/(ft·h)"),
    u("斯勒格/(英尺·秒)", POUND * G0 / FOOT / FOOT, "slug/(ft·s)"),
]

VOLUME_FLOW = [
    u("立方米/秒", 1, "m³/s"),
    u("立方米/分", 1 / MINUTE, "m³/min"),
    u("立方米/时", 1 / HOUR, "m³/h"),
    u("立方米/天", 1 / DAY, "m³/d"),
    u("升/秒", LITRE, "L/s"),
    u("升/分", LITRE / MINUTE, "L/min", "lpm"),
    u("升/时", LITRE / HOUR, "L/h"),
    u("毫升/秒", LITRE / 1000, "mL/s"),
    u("毫升/分", LITRE / 1000 / MINUTE, "mL/min"),
    u("毫升/时", LITRE / 1000 / HOUR, "mL/h"),
    u("立方英尺/秒", FT3, "ft³/s", "cfs"),
    u("立方英尺/分", FT3 / MINUTE, "ft³/min", "cfm"),
    u("立方英尺/时", FT3 / HOUR, "ft³/h", "cfh"),
    u("立方英寸/分", IN3 / MINUTE, "in³/min"),
    u("美制加仑/秒", US_GALLON, "gal/s"),
    u("美制加仑/分", US_GALLON / MINUTE, "gal/min", "gpm"),
    u("美制加仑/时", US_GALLON / HOUR, "gal/h", "gph"),
    u("美制加仑/天", US_GALLON / DAY, "gal/d", "gpd"),
    u("英制加仑/秒", UK_GALLON, "imp gal/s"),
    u("英制加仑/分", UK_GALLON / MINUTE, "imp gal/min"),
    u("英制加仑/时", UK_GALLON / HOUR, "imp gal/h"),
    u("英制加仑/天", UK_GALLON / DAY, "imp gal/d"),
    u("桶/天(石油)", 42 * US_GALLON / DAY, "bbl/d", "bpd"),
    u("英亩·英尺/天", ACRE * FOOT / DAY, "ac·ft/d"),
]

MASS_FLOW = [
    u("千克/秒", 1, "kg/s"),
    u("千克/分", 1 / MINUTE, "kg/min"),
    u("千克/时", 1 / HOUR, "kg/h"),
    u("千克/天", 1 / DAY, "kg/d"),
    u("克/秒", F(1, 1000), "g/s"),
    u("克/分", F(1, 1000) / MINUTE, "g/min"),
    u("克/时", F(1, 1000) / HOUR, "g/h"),
    u("毫克/秒", F(1, 10 ** 6), "mg/s"),
    u("吨/秒", 1000, "t/s"),
    u("吨/时", 1000 / HOUR, "t/h", "tph"),
    u("吨/天", 1000 / DAY, "t/d", "tpd"),
    u("磅/秒", POUND, "lb/s"),
    u("磅/分", POUND / MINUTE, "lb/min"),
    u("磅/时", POUND / HOUR, "lb/h"),
    u("磅/天", POUND / DAY, "lb/d"),
    u("盎司/秒", OUNCE, "oz/s"),
    u("短吨/时", 2000 * POUND / HOUR, "ton/h"),
    u("长吨/时", 2240 * POUND / HOUR, "long ton/h"),
]

# Luminous intensity has few units of exact size; the old flame standards (international and
# Hefner candles) differ between sources and are left out rather than given a doubtful factor.
LUMINOUS_INTENSITY = [
    u("坎德拉", 1, "cd", "candela"),
    u("毫坎德拉", F(1, 1000), "mcd"),
    u("微坎德拉", F(1, 10 ** 6), "μcd"),
    u("千坎德拉", 1000, "kcd"),
    u("兆坎德拉", 10 ** 6, "Mcd"),
    u("烛光", 1, "cp", "candlepower"),                  # the modern candlepower is the candela
    u("流明/球面度", 1, "lm/sr"),
    u("纳坎德拉", F(1, 10 ** 9), "ncd"),   # indicator LEDs and faint sources
    u("厘坎德拉", F(1, 100), "ccd"),
    u("分坎德拉", F(1, 10), "dcd"),
    u("百坎德拉", 100, "hcd"),
    u("吉坎德拉", 10 ** 9, "Gcd"),         # searchlights and lighthouses
]

LUMINANCE = [
    u("坎德拉/平方米", 1, "cd/m²"),
    u("尼特", 1, "nt", "nit"),
    u("千坎德拉/平方米", 1000, "kcd/m²"),
    u("坎德拉/平方厘米", 10 ** 4, "cd/cm²"),
    u("熙提", 10 ** 4, "sb", "stilb"),
    u("毫熙提", 10, "msb"),
    u("坎德拉/平方英尺", 1 / FOOT ** 2, "cd/ft²"),
    u("坎德拉/平方英寸", 1 / INCH ** 2, "cd/in²"),
    u("朗伯", 10 ** 4 / PI, "lambert"),        # 1/pi cd/cm2
    u("毫朗伯", 10 / PI, "millilambert"),
    u("英尺朗伯", 1 / PI / FOOT ** 2, "fL", "foot-lambert"),
    u("阿熙提", 1 / PI, "asb", "apostilb"),            # 1/pi cd/m2
    u("布朗德尔", 1 / PI, "blondel"),
    u("斯科特", F(1, 1000) / PI, "sk", "skot"),
]

POWER = [
    u("瓦", 1, "W", "watt"),
    u("千瓦", 1000, "kW", "kilowatt"),
    u("兆瓦", 10 ** 6, "MW", "megawatt"),
    u("吉瓦", 10 ** 9, "GW", "gigawatt"),
    u("毫瓦", F(1, 1000), "mW", "milliwatt"),
    u("微瓦", F(1, 10 ** 6), "μW", "microwatt"),
    u("焦耳/秒", 1, "J/s"),
    u("马力(米制)", HP_METRIC, "PS", "metric horsepower"),
    u("英制马力", HP_MECH, "hp", "horsepower"),
    u("电工马力", 746, "hp(E)", "electrical horsepower"),
    u("千卡/时", 1000 * CAL_IT / HOUR, "kcal/h"),
    u("卡/秒", CAL_IT, "cal/s"),
    u("英热单位/时", BTU_IT / HOUR, "Btu/h", "BTUH"),
    u("英热单位/分", BTU_IT / MINUTE, "Btu/min"),
    u("尔格/秒", F(1, 10 ** 7), "erg/s"),
    u("冷吨(美制)", 12000 * BTU_IT / HOUR, "TR", "RT", "ton of refrigeration"),
    u("千克力·米/秒", KGF, "kgf·m/s"),
    u("英尺·磅力/秒", FOOT * LBF, "ft·lbf/s"),
]

# Degrees are the reference: what a protractor, a map and most people use.
TURN = F(360)
ANGLE = [
    u("度", 1, "°", "deg", "degree"),
    u("弧度", TURN / (2 * PI), "rad", "radian"),
    u("分", F(1, 60), "′", "arcmin", "arcminute"),
    u("秒", F(1, 3600), "″", "arcsec", "arcsecond"),
    u("百分度", TURN / 400, "gon", "grad", "gradian"),
    u("密位", TURN / 6000, "mil", "angular mil"),    # Chinese artillery practice: 1/6000 turn
    u("密位(北约)", TURN / 6400, "NATO mil"),
    u("圈", TURN, "rev", "turn", "revolution"),
    u("象限", TURN / 4, "quadrant", "right angle"),
    u("六分圆", TURN / 6, "sextant"),
    u("罗经点", TURN / 32, "compass point"),
    u("毫弧度", TURN / (2 * PI) / 1000, "mrad", "milliradian"),
    u("微弧度", TURN / (2 * PI) / 10 ** 6, "μrad", "microradian"),
]

# Revolutions and events per time count as cycles; an angular velocity of 2 pi rad/s is 1 Hz.
FREQUENCY = [
    u("赫兹", 1, "Hz", "hertz"),
    u("千赫", 1000, "kHz", "kilohertz"),
    u("兆赫", 10 ** 6, "MHz", "megahertz"),
    u("吉赫", 10 ** 9, "GHz", "gigahertz"),
    u("太赫", 10 ** 12, "THz", "terahertz"),
    u("毫赫", F(1, 1000), "mHz", "millihertz"),
    u("转/分", 1 / MINUTE, "rpm", "r/min", "rev/min"),
    u("转/秒", 1, "rps", "r/s", "rev/s"),
    u("次/分", 1 / MINUTE, "1/min", "per minute", "bpm"),
    u("次/秒", 1, "1/s", "cps", "per second"),
    u("次/时", 1 / HOUR, "1/h", "per hour"),
    u("次/天", 1 / DAY, "1/d", "per day"),
    u("弧度/秒", 1 / (2 * PI), "rad/s"),
]

DATA_RATE = [
    u("比特/秒", 1, "bit/s", "bps"),
    u("千比特/秒", 10 ** 3, "kbit/s", "kbps"),
    u("兆比特/秒", 10 ** 6, "Mbit/s", "Mbps"),
    u("吉比特/秒", 10 ** 9, "Gbit/s", "Gbps"),
    u("太比特/秒", 10 ** 12, "Tbit/s", "Tbps"),
    u("字节/秒", 8, "B/s", "byte/s"),
    u("千字节/秒", 8 * 10 ** 3, "kB/s"),
    u("兆字节/秒", 8 * 10 ** 6, "MB/s"),
    u("吉字节/秒", 8 * 10 ** 9, "GB/s"),
    u("太字节/秒", 8 * 10 ** 12, "TB/s"),
    u("KiB/s", 8 * 2 ** 10),
    u("MiB/s", 8 * 2 ** 20),
    u("GiB/s", 8 * 2 ** 30),
    u("Kibit/s", 2 ** 10),
    u("Mibit/s", 2 ** 20),
    u("Gibit/s", 2 ** 30),
]

TORQUE = [
    u("牛·米", 1, "N·m", "newton metre"),
    u("千牛·米", 1000, "kN·m"),
    u("毫牛·米", F(1, 1000), "mN·m"),
    u("牛·厘米", F(1, 100), "N·cm"),
    u("牛·毫米", F(1, 1000), "N·mm"),
    u("千克力·米", KGF, "kgf·m", "kgm"),
    u("千克力·厘米", KGF / 100, "kgf·cm"),
    u("克力·厘米", KGF / 10 ** 5, "gf·cm"),
    u("吨力·米", 1000 * KGF, "tf·m"),
    u("磅力·英尺", LBF * FOOT, "lbf·ft", "lb·ft", "ft·lb"),
    u("磅力·英寸", LBF * INCH, "lbf·in", "lb·in", "in·lb"),
    u("盎司力·英寸", LBF / 16 * INCH, "ozf·in", "oz·in"),
    u("千磅力·英尺", 1000 * LBF * FOOT, "kip·ft"),
    u("达因·厘米", DYNE / 100, "dyn·cm"),
    u("达因·米", DYNE, "dyn·m"),
]

# Fuel consumption, litres per 100 kilometres: the figure Chinese and European cars are rated
# in. A distance per volume is its reciprocal: a value in such a unit is a constant divided by the
# litres per 100 km, 1 / (one of the unit x 1 L/100km), a pure number.
FUEL_REFERENCE = LITRE / (100 * 1000)          # 1 L/100km in m3/m = m2
KM_PER_LITRE = 1000 / LITRE                    # in m/m3
FUEL = [
    u("升/百公里", 1, "L/100km"),
    r("公里/升", 1 / (KM_PER_LITRE * FUEL_REFERENCE), "km/L", "kmpl"),
    r("英里/加仑(美)", 1 / (MILE / US_GALLON * FUEL_REFERENCE), "mpg", "US mpg", "mpg(US)"),
    r("英里/加仑(英)", 1 / (MILE / UK_GALLON * FUEL_REFERENCE), "UK mpg", "mpg(UK)", "imp mpg"),
    u("加仑(美)/百英里", US_GALLON / (100 * MILE) / FUEL_REFERENCE, "gal/100mi", "US gal/100mi"),
    u("加仑(英)/百英里", UK_GALLON / (100 * MILE) / FUEL_REFERENCE, "UK gal/100mi",
      "imp gal/100mi"),
]

# (caption, units); index + 1 is the category number. Category 26 holds the currencies, whose
# units come from the daily reference rates, never from config.dat: its section stays empty.
# Category 27 is fuel consumption; 28..32 are left to the user.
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
    ("功率", POWER),
    ("角度", ANGLE),
    ("频率", FREQUENCY),
    ("数据传输速率", DATA_RATE),
    ("扭矩", TORQUE),
    ("货币", []),
    ("油耗", FUEL),
] + [("自定义", [])] * 5

# The English captions of the shipped categories, shown in place of the Chinese ones when the
# windows speak English and the caption in config.dat is still the shipped one.
CATEGORY_ENGLISH = {
    "长度": "Length", "面积": "Area", "体积": "Volume", "温度": "Temperature", "质量": "Mass",
    "力": "Force", "压强": "Pressure", "功": "Work", "能": "Energy", "密度": "Density",
    "计算机容量": "Data size", "加速度": "Acceleration", "速度": "Speed", "时间": "Time",
    "运动粘度": "Kinematic viscosity", "动力粘度": "Dynamic viscosity",
    "体积流量": "Volume flow", "质量流量": "Mass flow", "发光强度": "Luminous intensity",
    "亮度": "Luminance", "功率": "Power", "角度": "Angle", "频率": "Frequency",
    "数据传输速率": "Data rate", "扭矩": "Torque", "货币": "Currency", "油耗": "Fuel economy",
    "自定义": "Custom",
}

# The English names of the shipped units where the longest English word among their symbols is
# not the name to show (or there is none): category caption -> unit name -> English name.
UNIT_ENGLISH = {
    "长度": {"丝(0.01毫米)": "si (0.01 mm)", "市里": "shi li (500 m)", "丈": "zhang",
             "市尺": "shi chi", "市寸": "shi cun", "市分": "shi fen",
             "市厘": "shi li (0.1 shi fen)", "台尺": "Taiwan chi", "台寸": "Taiwan cun",
             "密耳(mil)": "mil", "杆": "rod", "磅(字号)": "point (type)"},
    "面积": {"公亩": "are", "亩": "mu", "市顷": "shi qing", "分(0.1亩)": "fen (0.1 mu)",
             "平方市里": "square shi li", "平方丈": "square zhang", "平方市尺": "square shi chi",
             "平方市寸": "square shi cun"},
    "体积": {"市石": "shi dan", "市斗": "shi dou", "市升": "shi sheng", "市合": "shi ge",
             "市勺": "shi shao", "美制加仑": "US gallon", "美制夸脱": "US quart",
             "美制品脱": "US pint", "美制杯": "US cup", "美制液量盎司": "US fluid ounce",
             "美制汤匙": "US tablespoon", "美制茶匙": "US teaspoon", "美制蒲式耳": "US bushel",
             "英制加仑": "imperial gallon", "英制夸脱": "imperial quart",
             "英制品脱": "imperial pint", "英制液量盎司": "imperial fluid ounce",
             "英制蒲式耳": "imperial bushel", "桶(石油)": "barrel (oil)",
             "汤匙(15毫升)": "tablespoon (15 mL)", "茶匙(5毫升)": "teaspoon (5 mL)"},
    "温度": {"摄氏度": "degree Celsius", "开尔文": "kelvin", "列氏度": "degree Réaumur",
             "华氏度": "degree Fahrenheit", "兰氏度": "degree Rankine"},
    "质量": {"克": "gram", "吨(公吨)": "tonne", "市钱": "shi qian", "市分": "shi fen",
             "市厘": "shi li", "市斤": "jin (catty)", "市两": "liang (tael)",
             "担": "dan (picul)", "盎司(常衡)": "ounce (avoirdupois)",
             "打兰(常衡)": "dram (avoirdupois)", "英担(112磅)": "long hundredweight (112 lb)",
             "美担(100磅)": "short hundredweight (100 lb)", "长吨(英吨)": "long ton",
             "短吨(美吨)": "short ton"},
    "力": {"千磅力": "kip"},
    "压强": {"千克力/平方厘米": "kgf/cm²"},
    "功": {"磅力·英尺": "ft·lbf", "磅力·英寸": "in·lbf", "马力·时(米制)": "metric horsepower hour",
           "马力·时(英制)": "horsepower hour"},
    "能": {"卡(国际)": "calorie (IT)", "千卡(国际)": "kilocalorie (IT)",
           "卡(热化学)": "calorie (thermochemical)", "千卡(热化学)": "kilocalorie (thermochemical)",
           "英热单位(国际)": "British thermal unit (IT)",
           "英热单位(热化学)": "British thermal unit (thermochemical)", "撒姆(美国)": "therm (US)",
           "千克标准煤": "kilogram of coal equivalent", "吨标准煤": "tonne of coal equivalent",
           "吨油当量": "tonne of oil equivalent", "吨TNT当量": "ton of TNT",
           "千吨TNT当量": "kiloton of TNT", "百万吨TNT当量": "megaton of TNT"},
    "密度": {"磅/立方英尺": "lb/ft³", "磅/美制加仑": "lb/gal (US)", "磅/英制加仑": "lb/gal (imp)",
             "盎司/美制加仑": "oz/gal (US)", "盎司/英制加仑": "oz/gal (imp)"},
    "计算机容量": {"位(bit)": "bit"},
    "加速度": {"伽(Gal)": "gal (galileo)", "重力加速度(g)": "standard gravity (g)"},
    "速度": {"千米/时": "km/h", "英尺/秒": "ft/s", "英尺/分": "ft/min", "英寸/秒": "in/s",
             "光速(真空)": "speed of light (vacuum)"},
    "时间": {"天": "day", "月(30天)": "month (30 days)", "月(平均)": "month (mean)",
             "年(365天)": "year (365 days)", "闰年(366天)": "leap year (366 days)",
             "刻(15分钟)": "quarter hour (15 min)", "时辰(2小时)": "shichen (2 hours)"},
    "体积流量": {"升/分": "L/min", "立方英尺/秒": "ft³/s", "立方英尺/分": "ft³/min",
                 "立方英尺/时": "ft³/h", "美制加仑/秒": "US gal/s", "美制加仑/分": "US gal/min",
                 "美制加仑/时": "US gal/h", "美制加仑/天": "US gal/d", "桶/天(石油)": "bbl/d (oil)"},
    "质量流量": {"吨/时": "t/h", "吨/天": "t/d"},
    "亮度": {"尼特": "nit", "毫熙提": "millistilb"},
    "功率": {"马力(米制)": "metric horsepower", "英制马力": "horsepower (imperial)",
             "冷吨(美制)": "ton of refrigeration (US)"},
    "角度": {"分": "arcminute", "秒": "arcsecond", "密位(北约)": "mil (NATO)", "圈": "turn"},
    "频率": {"转/分": "rpm", "转/秒": "rev/s"},
    "数据传输速率": {"比特/秒": "bit/s", "千比特/秒": "kbit/s"},
    "扭矩": {"磅力·英尺": "lbf·ft", "磅力·英寸": "lbf·in"},
    "油耗": {"升/百公里": "L/100 km", "公里/升": "km/L", "英里/加仑(美)": "mpg (US)",
             "英里/加仑(英)": "mpg (imperial)", "加仑(美)/百英里": "US gal/100 mi",
             "加仑(英)/百英里": "imperial gal/100 mi"},
}

# Other names people say and write for the shipped units, found like their names and symbols by
# the fields, the command line and the find box: category caption -> (unit name, alias) or
# (unit name, alias, how many of the unit one of the alias is). A short name stands for the unit of
# the category it is read in: 尺 in 长度 is 市尺, 分 in 时间 is 分钟 and in 质量 市分.
#
# Every alias is also a word the fields read, so none may be a numeral character (一 … 十, 百, 千,
# 万, 亿; 两 is read as the unit only after a number) or a word of the question syntax (转, 换成,
# 等于, to, in): such a word would change what a typed number means. English plurals stand beside
# the singular symbols; the written forms with ², ³, μ, · and the primes are also found as typed
# on a plain keyboard (m2, um, Nm, ').
ALIASES = {
    "长度": [("市尺", "尺"), ("市寸", "寸"), ("市分", "分"), ("市厘", "厘"), ("市里", "里"),
             ("丈", "市丈"), ("厘米", "公分"), ("毫米", "公厘"), ("米", "公尺"), ("英尺", "′"),
             ("英寸", "″"), ("英寸", "吋"), ("英尺", "呎"), ("英里", "哩"), ("海里", "浬"),
             ("米", "metres"), ("米", "meters"), ("千米(公里)", "kilometres"),
             ("千米(公里)", "kilometers"), ("厘米", "centimetres"), ("厘米", "centimeters"),
             ("毫米", "millimetres"), ("毫米", "millimeters"), ("英寸", "inches"),
             ("英里", "miles"), ("码", "yards"), ("微米", "microns"),
             ("海里", "nautical miles"), ("光年", "light years")],
    "面积": [("平方米", "平米"), ("平方米", "平方"), ("平方米", "㎡"), ("平方米", "sqm"),
             ("平方米", "square metres"), ("平方米", "square meters"), ("平方千米", "平方公里"),
             ("平方千米", "㎢"), ("平方厘米", "㎠"), ("亩", "市亩"), ("市顷", "顷"),
             ("分(0.1亩)", "分地"), ("公顷", "hectares"), ("英亩", "acres"),
             ("平方英尺", "平方呎")],
    "体积": [("立方米", "方"), ("立方米", "立方"), ("立方米", "立方公尺"), ("升", "公升"),
             ("升", "立升"), ("升", "ℓ"), ("升", "litres"), ("升", "liters"), ("毫升", "㎖"),
             ("毫升", "millilitres"), ("毫升", "milliliters"), ("立方厘米", "㏄"),
             ("美制加仑", "加仑"), ("美制加仑", "gallons"), ("美制夸脱", "夸脱"),
             ("美制夸脱", "quarts"), ("美制品脱", "品脱"), ("美制品脱", "pints"),
             ("美制杯", "cups"), ("美制液量盎司", "液量盎司"), ("桶(石油)", "barrels")],
    "温度": [("摄氏度", "度"), ("摄氏度", "°"), ("摄氏度", "摄氏"), ("摄氏度", "C"),
             ("摄氏度", "centigrade"), ("摄氏度", "degrees celsius"),
             ("摄氏度", "degree celsius"), ("华氏度", "华氏"), ("华氏度", "F"),
             ("华氏度", "degrees fahrenheit"), ("华氏度", "degree fahrenheit"),
             ("开尔文", "开氏度"), ("开尔文", "开氏"), ("开尔文", "开"), ("开尔文", "kelvins")],
    "质量": [("市斤", "斤"), ("市两", "两"), ("市钱", "钱"), ("市分", "分"), ("市厘", "厘"),
             ("担", "市担"), ("克", "公克"), ("千克(公斤)", "㎏"), ("千克(公斤)", "kilos"),
             ("千克(公斤)", "kilograms"), ("克", "grams"), ("毫克", "㎎"),
             ("毫克", "milligrams"), ("吨(公吨)", "tonnes"), ("克拉", "carats"),
             ("磅", "pounds"), ("盎司(常衡)", "安士"), ("盎司(常衡)", "ounces")],
    "力": [("牛顿", "牛"), ("千牛顿", "千牛"), ("千克力(公斤力)", "公斤重"),
           ("牛顿", "newtons")],
    "压强": [("帕斯卡", "帕"), ("帕斯卡", "㎩"), ("千帕", "㎪"), ("兆帕", "㎫"),
             ("帕斯卡", "pascals"), ("标准大气压", "大气压"), ("磅力/平方英寸", "磅/平方英寸")],
    "功": [("焦耳", "焦"), ("千焦", "千焦耳"), ("牛顿·米", "牛米"), ("千克力·米", "公斤力·米")],
    "能": [("焦耳", "焦"), ("焦耳", "joules"), ("千焦", "千焦耳"), ("兆焦", "兆焦耳"),
           ("千卡(国际)", "大卡"), ("千卡(国际)", "卡路里"), ("千卡(国际)", "kilocalories"),
           ("千瓦时(度)", "度电"), ("千瓦时(度)", "千瓦小时"), ("瓦·时", "瓦时"),
           ("电子伏特", "电子伏")],
    "密度": [("千克/立方米", "公斤/立方米"), ("千克/立方米", "千克每立方米"),
             ("克/立方厘米", "克每立方厘米")],
    "计算机容量": [("字节", "bytes"), ("位(bit)", "比特"), ("位(bit)", "bits"),
                   ("兆字节(MB)", "兆"), ("千字节(KB)", "kilobytes"),
                   ("兆字节(MB)", "megabytes"), ("吉字节(GB)", "gigabytes"),
                   ("太字节(TB)", "terabytes")],
    "加速度": [("米/二次方秒", "米/秒²"), ("米/二次方秒", "米每二次方秒")],
    "速度": [("千米/时", "公里/小时"), ("千米/时", "公里/时"), ("千米/时", "千米/小时"),
             ("千米/时", "公里每小时"), ("千米/时", "千米每小时"), ("千米/时", "km/hr"),
             ("英里/时", "英里/小时"), ("英里/时", "英里每小时"), ("米/秒", "米每秒"),
             ("米/分", "米/分钟"), ("千米/分", "千米/分钟"), ("节", "海里/时"),
             ("节", "海里/小时"), ("节", "knots")],
    "时间": [("分钟", "分"), ("小时", "时"), ("小时", "钟头"), ("天", "日"), ("周", "星期"),
             ("周", "礼拜"), ("秒", "秒钟"), ("刻(15分钟)", "刻钟"), ("秒", "seconds"),
             ("秒", "secs"), ("分钟", "minutes"), ("分钟", "mins"), ("小时", "hours"),
             ("小时", "hrs"), ("天", "days"), ("周", "weeks"), ("月(30天)", "months"),
             ("年(365天)", "years")],
    "体积流量": [("立方米/时", "方/时"), ("立方米/时", "方/小时"), ("立方米/时", "立方米/小时"),
                 ("升/分", "升/分钟"), ("升/时", "升/小时")],
    "质量流量": [("千克/时", "公斤/时"), ("千克/时", "公斤/小时"), ("千克/时", "千克/小时"),
                 ("吨/时", "吨/小时")],
    "发光强度": [("坎德拉", "坎"), ("坎德拉", "新烛光")],
    "亮度": [("尼特", "nits"), ("坎德拉/平方米", "坎/平方米")],
    "动力粘度": [("帕斯卡·秒", "帕·秒"), ("毫帕·秒", "毫帕秒")],
    "功率": [("马力(米制)", "匹"), ("瓦", "瓦特"), ("千瓦", "千瓦特"), ("瓦", "watts"),
             ("千瓦", "kilowatts"), ("千卡/时", "大卡/小时"), ("千卡/时", "千卡/小时")],
    "角度": [("度", "degrees"), ("弧度", "radians"), ("分", "角分"), ("秒", "角秒"),
             ("圈", "周角"), ("象限", "直角")],
    "频率": [("赫兹", "赫"), ("千赫", "千赫兹"), ("兆赫", "兆赫兹"), ("吉赫", "吉赫兹"),
             ("转/分", "转/分钟"), ("转/分", "转每分钟"), ("次/分", "次/分钟")],
    "数据传输速率": [("兆比特/秒", "兆"), ("吉比特/秒", "千兆"), ("千比特/秒", "kb/s"),
                     ("兆比特/秒", "Mb/s"), ("吉比特/秒", "Gb/s")],
    "扭矩": [("牛·米", "牛米"), ("牛·米", "牛顿·米"), ("千克力·米", "公斤·米"),
             ("千克力·米", "公斤力·米")],
    "货币": [("人民币", "元"), ("人民币", "圆"), ("人民币", "块"), ("人民币", "块钱"), ("人民币", "角", F(1, 10)),
             ("人民币", "毛", F(1, 10)), ("人民币", "分", F(1, 100)), ("人民币", "¥"),
             ("人民币", "￥"), ("人民币", "yuan"), ("人民币", "rmb"), ("美元", "美金"),
             ("美元", "刀"), ("美元", "美刀"), ("美元", "$"), ("美元", "US$"),
             ("美元", "dollar"), ("美元", "dollars"), ("欧元", "€"), ("欧元", "euro"),
             ("欧元", "euros"), ("港元", "港币"), ("港元", "HK$"), ("日元", "日币"),
             ("日元", "日圆"), ("日元", "円"), ("日元", "yen"), ("英镑", "£"), ("英镑", "镑"),
             ("英镑", "pound"), ("英镑", "pounds"), ("韩元", "韩币"), ("新台币", "台币"),
             ("澳大利亚元", "澳元"), ("澳大利亚元", "澳币"), ("加拿大元", "加元"),
             ("加拿大元", "加币"), ("新加坡元", "新币"), ("澳门元", "澳门币"),
             ("俄罗斯卢布", "卢布")],
    "油耗": [("升/百公里", "百公里油耗"), ("升/百公里", "升每百公里"), ("公里/升", "公里每升"),
             ("英里/加仑(美)", "mpg(美)"), ("英里/加仑(美)", "英里每加仑"),
             ("英里/加仑(英)", "mpg(英)")],
}

# The unit that a bare number after a unit counts in, as people say amounts: 1米8, 5尺3, 1小时30,
# 5'11. Where that unit is a tenth of the one before, the number's digits are that unit's
# decimals (1米75 is 1.75 米); otherwise the number is an amount of it (1小时30 is 1 小时
# 30 分钟). A next unit of None: the digits are decimals (3块5 is 3.5 元).
NEXT_UNITS = {
    "长度": [("千米(公里)", "米"), ("米", "分米"), ("分米", "厘米"), ("厘米", "毫米"),
             ("市里", "丈"), ("丈", "市尺"), ("市尺", "市寸"), ("市寸", "市分"), ("市分", "市厘"),
             ("台尺", "台寸"), ("英里", "码"), ("码", "英尺"), ("英尺", "英寸")],
    "面积": [("市顷", "亩"), ("亩", "分(0.1亩)")],
    "体积": [("升", "分升"), ("市升", "市合")],
    "温度": [("摄氏度", None), ("华氏度", None)],
    "质量": [("吨(公吨)", "千克(公斤)"), ("千克(公斤)", "克"), ("克", "毫克"), ("市斤", "市两"),
             ("市两", "市钱"), ("市钱", "市分"), ("市分", "市厘"), ("台斤", "台两"),
             ("磅", "盎司(常衡)"), ("英石", "磅")],
    "时间": [("周", "天"), ("天", "小时"), ("小时", "分钟"), ("分钟", "秒")],
    "角度": [("度", "分"), ("分", "秒")],
    "货币": [("人民币", None)],
}

# The units a quantity asked about alone is answered in (5尺3寸 in the find box: one row each), in
# the order of the rows: the units people of China most often want a quantity of the category in,
# the metric and the 市制 ones first, then the imperial ones of goods and news from abroad.
ANSWER_UNITS = {
    "长度": ["米", "厘米", "英尺", "英寸", "市尺"],
    "面积": ["平方米", "亩", "公顷", "平方千米", "平方英尺"],
    "体积": ["升", "毫升", "立方米", "美制加仑", "美制液量盎司"],
    "温度": ["摄氏度", "华氏度", "开尔文"],
    "质量": ["千克(公斤)", "克", "市斤", "磅", "盎司(常衡)"],
    "力": ["牛顿", "千克力(公斤力)", "磅力"],
    "压强": ["千帕", "兆帕", "标准大气压", "巴", "磅力/平方英寸"],
    "功": ["焦耳", "千焦", "千克力·米", "磅力·英尺"],
    "能": ["千焦", "千卡(国际)", "千瓦时(度)", "英热单位(国际)"],
    "密度": ["千克/立方米", "克/立方厘米", "磅/立方英尺"],
    "计算机容量": ["字节", "千字节(KB)", "兆字节(MB)", "吉字节(GB)", "GiB(2^30字节)"],
    "加速度": ["米/二次方秒", "重力加速度(g)", "英尺/二次方秒"],
    "速度": ["千米/时", "米/秒", "英里/时", "节"],
    "时间": ["秒", "分钟", "小时", "天"],
    "运动粘度": ["平方米/秒", "平方毫米/秒", "厘斯(cSt)"],
    "动力粘度": ["帕斯卡·秒", "毫帕·秒", "厘泊(cP)"],
    "体积流量": ["立方米/时", "升/分", "美制加仑/分"],
    "质量流量": ["千克/时", "吨/时", "磅/时"],
    "发光强度": ["坎德拉", "毫坎德拉"],
    "亮度": ["坎德拉/平方米", "英尺朗伯"],
    "功率": ["瓦", "千瓦", "马力(米制)", "英制马力", "英热单位/时"],
    "角度": ["度", "弧度", "百分度", "密位"],
    "频率": ["赫兹", "千赫", "兆赫", "转/分"],
    "数据传输速率": ["兆比特/秒", "兆字节/秒", "千比特/秒"],
    "扭矩": ["牛·米", "千克力·米", "磅力·英尺"],
    "货币": ["人民币", "美元", "欧元", "港元", "日元"],
    "油耗": ["升/百公里", "公里/升", "英里/加仑(美)"],
}

# How often people of China need a unit, most often first: the find box lists a unit of this list
# before one further down or not on it, when both match a query equally well, so that 斤 finds 市斤
# first, C 摄氏度 and g 克. It holds the few hundred units that people do ask for; the rest of the
# catalogue keeps its category order after them.
#
# The evidence, in the order it was weighed:
# 1. The units taught at school, which every user knows (义务教育数学课程标准 2022: 米 分米 厘米
#    毫米 千米, 平方米 平方分米 平方厘米 公顷 平方千米, 立方米 立方分米 立方厘米 升 毫升, 克 千克
#    吨, 时 分 秒, 日 月 年; 初中物理: 牛顿 帕斯卡 焦耳 瓦特 千瓦时 摄氏度 米/秒 千米/时 千克/立方米
#    赫兹) and the everyday units of the 法定计量单位 and the 市制 still in use: 斤 and 两 at every
#    market, 亩 for farmland, 平米 for housing, 度 (千瓦时) on the electricity bill, 匹 for air
#    conditioners, 千卡 on food labels, 英寸 for screens and 英尺 for heights from abroad.
# 2. Within those groups and below them, how often the unit's name occurs in written Chinese, from
#    the word counts of jieba's dictionary (Debian package python3-jieba, dict.txt, counts from a
#    general corpus). Some of those counts, for the order they gave: 公里 13083, 毫米 6548, 克 6270,
#    吨 5810, 千米 4992, 升 4813, 厘米 3894, 公斤 3635, 平方公里 3503, 亩 2726, 平方米 1982,
#    千克 1678, 码 1535, 海里 856, 公顷 739, 斤 734, 磅 644, 牛顿 600, 立方米 516, 马力 446,
#    克拉 391, 光年 365, 英寸 336, 毫升 319, 微米 307, 摄氏度 301, 英亩 293, 千卡 291, 纳米 231,
#    千瓦 231, 焦耳 216, 英尺 206, 字节 87, 英里 122, 盎司 113, 赫兹 108, 大气压 105, 帕斯卡 99,
#    弧度 93, 千瓦时 46, 加仑 47, 华氏 37 (华氏度 3), 卡路里 34. Words that mostly mean something
#    else (米 rice, 度, 天, 两, 节, 分) were placed by the first point, not by their counts.
# 3. Currencies by how much China trades and travels with them: 人民币 then 美元, 欧元, 港元,
#    日元, 英镑, 韩元, and so on, as the currency page orders them.
# 4. A letter alone is a symbol people type for the most common unit it stands for: C and F the
#    temperature scales (not the speed of light or the farad), m 米, g 克, L 升, t 吨.
POPULARITY = [
    # What nearly everyone converts.
    ("长度", "米"), ("长度", "厘米"), ("长度", "千米(公里)"), ("质量", "千克(公斤)"),
    ("质量", "克"), ("质量", "市斤"), ("温度", "摄氏度"), ("货币", "人民币"), ("货币", "美元"),
    ("面积", "平方米"), ("体积", "升"), ("体积", "毫升"), ("时间", "小时"), ("时间", "分钟"),
    ("时间", "秒"), ("长度", "毫米"), ("质量", "吨(公吨)"), ("面积", "亩"), ("能", "千瓦时(度)"),
    ("长度", "英寸"), ("长度", "英尺"), ("温度", "华氏度"), ("质量", "磅"), ("质量", "市两"),
    ("时间", "天"), ("面积", "平方千米"), ("面积", "公顷"), ("体积", "立方米"),
    ("货币", "欧元"), ("货币", "港元"), ("货币", "日元"), ("能", "千卡(国际)"),
    ("长度", "英里"), ("速度", "千米/时"), ("功率", "千瓦"), ("功率", "瓦"),
    ("功率", "马力(米制)"), ("长度", "市尺"), ("长度", "分米"),
    # Known to all from school, the news and shopping.
    ("货币", "英镑"), ("质量", "盎司(常衡)"), ("长度", "海里"), ("长度", "码"), ("长度", "微米"),
    ("长度", "纳米"), ("长度", "光年"), ("长度", "丈"), ("长度", "市寸"), ("长度", "市里"),
    ("面积", "平方厘米"), ("面积", "平方分米"), ("面积", "英亩"), ("面积", "平方英尺"),
    ("面积", "市顷"), ("面积", "分(0.1亩)"), ("体积", "立方厘米"), ("体积", "立方分米"),
    ("体积", "美制加仑"), ("质量", "毫克"), ("质量", "克拉"), ("质量", "市钱"),
    ("质量", "金衡盎司"), ("质量", "担"), ("温度", "开尔文"), ("时间", "周"),
    ("时间", "月(30天)"), ("时间", "年(365天)"), ("时间", "毫秒"), ("速度", "米/秒"),
    ("速度", "英里/时"), ("速度", "节"), ("速度", "千米/秒"), ("速度", "光速(真空)"),
    ("角度", "度"), ("角度", "弧度"), ("力", "牛顿"), ("力", "千克力(公斤力)"),
    ("压强", "帕斯卡"), ("压强", "千帕"), ("压强", "兆帕"), ("压强", "标准大气压"),
    ("压强", "巴"), ("压强", "毫米汞柱"), ("压强", "磅力/平方英寸"), ("能", "焦耳"),
    ("能", "千焦"), ("能", "卡(国际)"), ("功", "焦耳"), ("功", "千焦"),
    ("计算机容量", "字节"), ("计算机容量", "千字节(KB)"), ("计算机容量", "兆字节(MB)"),
    ("计算机容量", "吉字节(GB)"), ("计算机容量", "太字节(TB)"), ("计算机容量", "位(bit)"),
    ("数据传输速率", "兆比特/秒"), ("数据传输速率", "兆字节/秒"), ("频率", "赫兹"),
    ("频率", "千赫"), ("频率", "兆赫"), ("频率", "吉赫"), ("频率", "转/分"),
    ("密度", "千克/立方米"), ("密度", "克/立方厘米"), ("功率", "英制马力"),
    ("加速度", "米/二次方秒"), ("加速度", "重力加速度(g)"),
    ("货币", "韩元"), ("货币", "新加坡元"), ("货币", "澳大利亚元"), ("货币", "加拿大元"),
    ("货币", "瑞士法郎"), ("货币", "泰铢"), ("货币", "新台币"), ("货币", "澳门元"),
    ("货币", "俄罗斯卢布"), ("货币", "马来西亚林吉特"),
    # The trades' and the sciences' everyday units.
    ("长度", "丝(0.01毫米)"), ("长度", "台尺"), ("长度", "天文单位"), ("长度", "英寻"),
    ("长度", "密耳(mil)"), ("长度", "市分"), ("长度", "市厘"), ("长度", "埃"), ("长度", "皮米"),
    ("长度", "秒差距"), ("长度", "磅(字号)"), ("面积", "平方毫米"), ("面积", "坪"),
    ("面积", "公亩"), ("面积", "平方英里"), ("面积", "平方码"), ("面积", "平方英寸"),
    ("面积", "平方丈"), ("面积", "平方市尺"), ("体积", "立方毫米"), ("体积", "英制加仑"),
    ("体积", "桶(石油)"), ("体积", "美制液量盎司"), ("体积", "美制品脱"), ("体积", "美制夸脱"),
    ("体积", "美制杯"), ("体积", "汤匙(15毫升)"), ("体积", "茶匙(5毫升)"), ("体积", "立方英尺"),
    ("体积", "立方英寸"), ("体积", "市升"), ("体积", "市斗"), ("体积", "市石"),
    ("体积", "英制品脱"), ("体积", "分升"), ("体积", "厘升"), ("体积", "微升"),
    ("质量", "微克"), ("质量", "台斤"), ("质量", "港斤(司马斤)"), ("质量", "台两"),
    ("质量", "公担"), ("质量", "短吨(美吨)"), ("质量", "长吨(英吨)"), ("质量", "英石"),
    ("质量", "格令"), ("质量", "市分"), ("质量", "市厘"), ("温度", "列氏度"),
    ("温度", "兰氏度"), ("时间", "微秒"), ("时间", "纳秒"), ("时间", "刻(15分钟)"),
    ("时间", "时辰(2小时)"), ("时间", "闰年(366天)"), ("时间", "月(平均)"), ("时间", "皮秒"),
    ("速度", "米/分"), ("速度", "千米/分"), ("速度", "厘米/秒"), ("速度", "英尺/秒"),
    ("速度", "毫米/秒"), ("速度", "米/时"), ("角度", "分"), ("角度", "秒"), ("角度", "圈"),
    ("角度", "百分度"), ("角度", "密位"), ("角度", "毫弧度"), ("力", "千牛顿"), ("力", "克力"),
    ("力", "吨力(公吨力)"), ("力", "磅力"), ("力", "达因"), ("力", "毫牛顿"),
    ("压强", "百帕"), ("压强", "吉帕"), ("压强", "毫巴"), ("压强", "工程大气压"),
    ("压强", "千克力/平方厘米"), ("压强", "厘米汞柱"), ("压强", "托"), ("压强", "毫米水柱"),
    ("压强", "米水柱"), ("压强", "英寸汞柱"), ("压强", "千磅力/平方英寸"),
    ("压强", "牛顿/平方毫米"), ("能", "兆焦"), ("能", "吉焦"), ("能", "瓦·时"),
    ("能", "兆瓦时"), ("能", "英热单位(国际)"), ("能", "电子伏特"), ("能", "千克标准煤"),
    ("能", "吨标准煤"), ("能", "吨油当量"), ("能", "吨TNT当量"), ("能", "千吨TNT当量"),
    ("能", "百万吨TNT当量"), ("能", "毫焦"), ("能", "尔格"), ("功", "牛顿·米"),
    ("功", "千克力·米"), ("功", "磅力·英尺"), ("功", "千牛顿·米"), ("功", "马力·时(米制)"),
    ("计算机容量", "KiB(2^10字节)"), ("计算机容量", "MiB(2^20字节)"),
    ("计算机容量", "GiB(2^30字节)"), ("计算机容量", "TiB(2^40字节)"),
    ("计算机容量", "拍字节(PB)"), ("计算机容量", "千位(kbit)"), ("计算机容量", "兆位(Mbit)"),
    ("计算机容量", "吉位(Gbit)"), ("数据传输速率", "千比特/秒"), ("数据传输速率", "吉比特/秒"),
    ("数据传输速率", "比特/秒"), ("数据传输速率", "千字节/秒"), ("数据传输速率", "字节/秒"),
    ("数据传输速率", "吉字节/秒"), ("数据传输速率", "MiB/s"), ("频率", "太赫"),
    ("频率", "次/分"), ("频率", "转/秒"), ("频率", "次/秒"), ("频率", "毫赫"),
    ("密度", "克/毫升"), ("密度", "千克/升"), ("密度", "吨/立方米"), ("密度", "克/升"),
    ("密度", "毫克/立方米"), ("密度", "微克/立方米"), ("密度", "毫克/升"),
    ("密度", "磅/立方英尺"), ("密度", "磅/立方英寸"), ("密度", "磅/美制加仑"),
    ("功率", "兆瓦"), ("功率", "吉瓦"), ("功率", "毫瓦"), ("功率", "千卡/时"),
    ("功率", "英热单位/时"), ("功率", "冷吨(美制)"), ("功率", "电工马力"), ("功率", "微瓦"),
    ("功率", "焦耳/秒"), ("加速度", "厘米/二次方秒"), ("加速度", "伽(Gal)"),
    ("加速度", "英尺/二次方秒"), ("体积流量", "立方米/时"), ("体积流量", "立方米/秒"),
    ("体积流量", "升/分"), ("体积流量", "升/秒"), ("体积流量", "升/时"),
    ("体积流量", "立方米/天"), ("体积流量", "立方米/分"), ("体积流量", "美制加仑/分"),
    ("体积流量", "毫升/分"), ("体积流量", "立方英尺/分"), ("体积流量", "桶/天(石油)"),
    ("质量流量", "千克/时"), ("质量流量", "吨/时"), ("质量流量", "千克/秒"),
    ("质量流量", "克/秒"), ("质量流量", "吨/天"), ("质量流量", "千克/天"),
    ("质量流量", "磅/时"), ("运动粘度", "平方米/秒"), ("运动粘度", "平方毫米/秒"),
    ("运动粘度", "厘斯(cSt)"), ("运动粘度", "斯托克斯(St)"), ("动力粘度", "帕斯卡·秒"),
    ("动力粘度", "毫帕·秒"), ("动力粘度", "厘泊(cP)"), ("动力粘度", "泊(P)"),
    ("发光强度", "坎德拉"), ("发光强度", "毫坎德拉"), ("发光强度", "烛光"),
    ("亮度", "坎德拉/平方米"), ("亮度", "尼特"), ("亮度", "英尺朗伯"),
    ("扭矩", "牛·米"), ("扭矩", "千克力·米"), ("扭矩", "磅力·英尺"), ("扭矩", "千牛·米"),
    ("扭矩", "牛·厘米"), ("扭矩", "磅力·英寸"),
    ("油耗", "升/百公里"), ("油耗", "公里/升"), ("油耗", "英里/加仑(美)"),
    ("油耗", "英里/加仑(英)"),
]

# What a product or quotient of two quantities gives, for the reason a field refuses it:
# (left category, operator, right category, the category of the result).
PRODUCTS = [
    ("长度", "*", "长度", "面积"), ("长度", "*", "面积", "体积"), ("面积", "*", "长度", "体积"),
    ("速度", "*", "时间", "长度"), ("时间", "*", "速度", "长度"), ("质量", "*", "加速度", "力"),
    ("力", "*", "长度", "功"), ("功率", "*", "时间", "能"), ("时间", "*", "功率", "能"),
    ("面积", "/", "长度", "长度"), ("体积", "/", "长度", "面积"), ("体积", "/", "面积", "长度"),
    ("长度", "/", "时间", "速度"), ("速度", "/", "时间", "加速度"), ("质量", "/", "体积", "密度"),
    ("体积", "/", "时间", "体积流量"), ("质量", "/", "时间", "质量流量"), ("能", "/", "时间", "功率"),
    ("功", "/", "时间", "功率"), ("力", "/", "面积", "压强"), ("功", "/", "长度", "力"),
]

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

SYMBOLS_FILE = "unit_symbols.cpp"
ALIASES_FILE = "unit_aliases.cpp"
RULES_FILE = "unit_rules.cpp"
ENGLISH_FILE = "unit_english.cpp"
MAX_UNITS = 49


def number_text(x):
    """The shortest text of the correctly rounded double of x, positional."""
    if x <= 0:
        raise ValueError("factor must be positive")
    # Fraction to float rounds correctly; repr gives the shortest digits that read back as it.
    text = format(Decimal(repr(float(x))), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if float(text) != float(x):
        raise ValueError(f"{text} does not read back as {x}")
    return text


def factor_text(size):
    """The factor 1/size: the shortest text of its correctly rounded double, positional."""
    return number_text(1 / F(size))


def entry_text(size):
    """What config.dat gives after the unit's name: its factor, or for a reciprocal its rule,
    "=K/x", which a reader that knows only factors takes for no number rather than a wrong one."""
    if isinstance(size, Reciprocal):
        return f"={number_text(size.constant)}/x"
    return factor_text(size)


def build_lines():
    lines = ["[通用设置]"]
    lines += [f"{k}={v}" for k, v in GENERAL_SETTINGS]
    lines += ["", "[按钮的命名]"]
    lines += [f"unit{i}={caption}" for i, (caption, _) in enumerate(CATEGORIES, 1)]
    for number, (caption, units) in enumerate(CATEGORIES, 1):
        lines += ["", f"[unit{number}]"]
        start = (number - 1) * 50 + 1
        if units is None:  # temperature: fixed scales, factors unused
            entries = [(name, "1") for name, *_ in TEMPERATURE]
        else:
            entries = [(name, entry_text(size)) for name, size, _ in units]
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


def symbol_variants(symbol):
    """The symbol as written and as typed on a plain keyboard: m² as m2, μm as um, N·m as Nm,
    the prime ′ as an apostrophe."""
    typed = symbol
    for written, plain in (("²", "2"), ("³", "3"), ("μ", "u"), ("·", ""), ("′", "'"), ("″", '"')):
        typed = typed.replace(written, plain)
    return [symbol] if typed == symbol else [symbol, typed]


def named_units(units):
    """(name, symbols) of a category's units; None stands for the temperature scales."""
    if units is None:
        return [(name, symbols) for name, *symbols in TEMPERATURE]
    return [(name, symbols) for name, _, symbols in units]


def symbol_rows():
    """(category, unit name, symbols) of every shipped unit that has symbols."""
    rows = []
    for number, (_, units) in enumerate(CATEGORIES, 1):
        for name, symbols in named_units(units):
            typed = []
            for symbol in symbols:
                if not symbol or "|" in symbol or symbol != symbol.strip():
                    raise ValueError(f"unit{number} {name}: bad symbol {symbol!r}")
                typed += [v for v in symbol_variants(symbol) if v not in typed]
            if typed:
                rows.append((number, name, typed))
    rows.sort(key=lambda row: (row[0], row[1].encode("utf-8")))
    return rows


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def generated_source(about, include, body, exports):
    """A generated C++ source: the lines of `about` as its comment, its header, the tables of
    `body` in an unnamed namespace and the lines of `exports` after it."""
    return "\n".join(
        ["// Generated by data/make_catalogue.py beside config.dat: do not edit."]
        + [f"// {line}" for line in about]
        + ["// clang-format off", f'#include "{include}"', "", "namespace varnomel {", "",
           "namespace {", ""]
        + body + ["", "}  // namespace", ""] + exports + ["", "}  // namespace varnomel", ""])


def build_symbols():
    body = ["constexpr UnitSymbols kTable[] = {"]
    for number, name, symbols in symbol_rows():
        body.append(f"    {{{number}, {cpp_string(name)}, {cpp_string('|'.join(symbols))}}},")
    body.append("};")
    return generated_source(
        ["The symbols and English names of the shipped units, by category and unit name."],
        "core/catalogue/unitsymbols.h", body,
        ["const std::span<const UnitSymbols> kShippedUnitSymbols(kTable);"])


def category_number(caption):
    for number, (name, _) in enumerate(CATEGORIES, 1):
        if name == caption:
            return number
    raise ValueError(f"no category {caption}")


def unit_sizes(number):
    """name -> the size of one of the unit in the category's reference unit; None for the
    temperature scales and the currencies, whose units have no fixed size."""
    units = CATEGORIES[number - 1][1]
    if not units:
        return None
    return {name: size for name, size, _ in units if not isinstance(size, Reciprocal)}


def currency_names():
    """The names of core/money/currencies.cpp, the units of the currency category."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "money",
                        "currencies.cpp")
    with open(path, encoding="utf-8") as f:
        return set(re.findall(r'\{"[A-Z]{3}", "([^"]+)"', f.read()))


def unit_names(number):
    caption, units = CATEGORIES[number - 1]
    if units is None:
        return {name for name, *_ in TEMPERATURE}
    if caption == "货币":
        return currency_names()
    return {name for name, _, _ in units}


# Words that must stay what they are in a typed quantity or question: the numerals, the marks of
# Chinese amounts, and the words that join a quantity to the unit it is asked in.
NOT_ALIASES = set("零〇一二三四五六七八九十百千万亿壹贰叁肆伍陆柒捌玖拾佰仟半负点个之") | {
    "转", "换成", "换算成", "等于", "等于多少", "是多少", "to", "in", "=", "?"}


def unit_symbols(number):
    """name -> the symbols and English names of the category's shipped units."""
    units = CATEGORIES[number - 1][1]
    if units is None:
        return {name: set(symbols) for name, *symbols in TEMPERATURE}
    return {name: set(symbols) for name, _, symbols in units}


def alias_rows():
    """(category, unit name, alias, amount of the unit) for every alias, the typed variants of
    the written ones included (′ as an apostrophe)."""
    rows = []
    for caption, aliases in ALIASES.items():
        number = category_number(caption)
        names = unit_names(number)
        symbols = unit_symbols(number)
        for entry in aliases:
            name, alias = entry[0], entry[1]
            amount = F(entry[2]) if len(entry) > 2 else F(1)
            if name not in names:
                raise ValueError(f"alias {alias}: no unit {name} in {caption}")
            if not alias or "|" in alias or alias != alias.strip() or alias == name:
                raise ValueError(f"{caption} {name}: bad alias {alias!r}")
            if alias.lower() in NOT_ALIASES:
                raise ValueError(f"{caption} {name}: {alias!r} would change how numbers read")
            if alias in symbols.get(name, ()):
                raise ValueError(f"{caption} {name}: {alias!r} is a symbol already")
            for variant in symbol_variants(alias):
                rows.append((number, name, variant, amount))
    rows.sort(key=lambda row: (row[0], row[1].encode("utf-8"), row[2].encode("utf-8")))
    for a, b in zip(rows, rows[1:]):
        if a[:3] == b[:3]:
            raise ValueError(f"alias {a[2]} of {a[1]} given twice")
    return rows


def answer_unit_rows():
    """(category, unit name) of the units a quantity alone is answered in, in their order."""
    rows = []
    for caption, names in ANSWER_UNITS.items():
        number = category_number(caption)
        known = unit_names(number)
        for name in names:
            if name not in known:
                raise ValueError(f"answer unit {name}: not in {caption}")
        if len(set(names)) != len(names):
            raise ValueError(f"answer units of {caption}: one given twice")
        rows += [(number, name) for name in names]
    rows.sort(key=lambda row: row[0])  # stable: each category's own order stays
    return rows


def popularity_rows():
    """(category, unit name, rank from 1, the most needed) sorted by category and name."""
    rows = []
    for rank, (caption, name) in enumerate(POPULARITY, 1):
        number = category_number(caption)
        if name not in unit_names(number):
            raise ValueError(f"popularity: no unit {name} in {caption}")
        rows.append((number, name, rank))
    if len({row[:2] for row in rows}) != len(rows):
        raise ValueError("popularity: a unit ranked twice")
    rows.sort(key=lambda row: (row[0], row[1].encode("utf-8")))
    return rows


def next_unit_rows():
    """(category, unit name, next unit name, whether a bare number's digits are decimals)."""
    rows = []
    for caption, pairs in NEXT_UNITS.items():
        number = category_number(caption)
        names = unit_names(number)
        sizes = unit_sizes(number)
        for name, nxt in pairs:
            if name not in names or (nxt is not None and nxt not in names):
                raise ValueError(f"next unit {name} -> {nxt}: not both in {caption}")
            decimal = nxt is None or (sizes is not None and sizes[nxt] * 10 == sizes[name])
            rows.append((number, name, nxt or "", decimal))
    rows.sort(key=lambda row: (row[0], row[1].encode("utf-8")))
    return rows


def product_rows():
    return [(category_number(a), op, category_number(b), category_number(c))
            for a, op, b, c in PRODUCTS]


def amount_text(amount):
    return repr(float(amount)) if amount != 1 else "1"


def build_aliases():
    body = ["constexpr UnitAlias kAliases[] = {"]
    for number, name, alias, amount in alias_rows():
        body.append(f"    {{{number}, {cpp_string(name)}, {cpp_string(alias)}, "
                    f"{amount_text(amount)}}},")
    body += ["};", "", "constexpr NextUnit kNextUnits[] = {"]
    for number, name, nxt, decimal in next_unit_rows():
        body.append(f"    {{{number}, {cpp_string(name)}, {cpp_string(nxt)}, "
                    f"{'true' if decimal else 'false'}}},")
    body += ["};", "", "constexpr CategoryProduct kProducts[] = {"]
    for a, op, b, c in product_rows():
        body.append(f"    {{{a}, '{op}', {b}, {c}}},")
    body += ["};", "", "constexpr AnswerUnit kAnswers[] = {"]
    for number, name in answer_unit_rows():
        body.append(f"    {{{number}, {cpp_string(name)}}},")
    body += ["};", "", "constexpr UnitPopularity kPopularity[] = {"]
    for number, name, rank in popularity_rows():
        body.append(f"    {{{number}, {cpp_string(name)}, {rank}}},")
    body.append("};")
    return generated_source(
        ["Other names of the shipped units, the unit a bare number after a unit counts in, what",
         "products and quotients of two categories give, the units a quantity is answered in and",
         "how often each unit is needed."],
        "core/catalogue/unitaliases.h", body,
        ["const std::span<const UnitAlias> kShippedUnitAliases(kAliases);",
         "const std::span<const NextUnit> kShippedNextUnits(kNextUnits);",
         "const std::span<const CategoryProduct> kCategoryProducts(kProducts);",
         "const std::span<const AnswerUnit> kShippedAnswerUnits(kAnswers);",
         "const std::span<const UnitPopularity> kShippedUnitPopularity(kPopularity);"])


def rule_rows():
    """(unit name, C++ initializer of its ConversionRule, formula) of every shipped unit that
    converts by no factor. Found by name alone, so a name may stand for one unit only."""
    rows = []
    for name, ((before, scale, divides, after, absolute), formula) in SCALE_RULES.items():
        parts = [".kind = Kind::kAffine"]
        if before:
            parts.append(f".before = {number_text(F(before))}")
        if scale != 1:
            parts.append(f".scale = {number_text(F(scale))}")
        if divides:
            parts.append(".divides = true")
        if after:
            parts.append(f".after = {number_text(F(after))}")
        if absolute:
            parts.append(".absolute = true")
        rows.append((name, ", ".join(parts), formula))
    for _, units in CATEGORIES:
        for name, size, _ in units or []:
            if isinstance(size, Reciprocal):
                rows.append((name, f".kind = Kind::kReciprocal, .constant = "
                                   f"{number_text(size.constant)}", ""))
    others = [name for _, units in CATEGORIES for name, size, _ in units or []
              if not isinstance(size, Reciprocal)]
    for name, _, _ in rows:
        if name in others:
            raise ValueError(f"{name} has a rule and is also a unit with a factor")
    names = [name for name, _, _ in rows]
    if len(set(names)) != len(names):
        raise ValueError("two rules for one name")
    rows.sort(key=lambda row: row[0].encode("utf-8"))
    return rows


def english_name(caption, name, symbols):
    """The unit's English name: UNIT_ENGLISH's, else the longest English word among its
    symbols, else its first symbol, else the name itself where it is written in ASCII."""
    named = UNIT_ENGLISH.get(caption, {})
    if name in named:
        return named[name]
    words = [s for s in symbols if re.fullmatch(r"[a-zé][a-zé '-]{3,}", s)]
    if words:
        return max(words, key=len)
    if symbols:
        return symbols[0]
    if name.isascii():
        return name
    raise ValueError(f"{caption} {name}: no English name")


def english_rows():
    """(category, unit name, English name) of every shipped unit, the currencies aside."""
    rows = []
    for number, (caption, units) in enumerate(CATEGORIES, 1):
        named = named_units(units)
        english = [english_name(caption, name, symbols) for name, symbols in named]
        if len(set(english)) != len(english):
            raise ValueError(f"{caption}: two units with one English name")
        rows += [(number, name, e) for (name, _), e in zip(named, english)]
    for caption, names in UNIT_ENGLISH.items():
        for name in names:
            if name not in unit_names(category_number(caption)):
                raise ValueError(f"English name of {name}: no such unit in {caption}")
    rows.sort(key=lambda row: (row[0], row[1].encode("utf-8")))
    return rows


def build_english():
    body = ["constexpr EnglishName kUnits[] = {"]
    for number, name, english in english_rows():
        body.append(f"    {{{number}, {cpp_string(name)}, {cpp_string(english)}}},")
    body += ["};", "", "constexpr EnglishName kCaptions[] = {"]
    captions = sorted({caption for caption, _ in CATEGORIES}, key=lambda c: c.encode("utf-8"))
    for caption in captions:
        body.append(f"    {{0, {cpp_string(caption)}, {cpp_string(CATEGORY_ENGLISH[caption])}}},")
    body.append("};")
    return generated_source(
        ["The English names of the shipped units, by category and unit name, and of the shipped",
         "category captions, by caption."],
        "core/catalogue/englishnames.h", body,
        ["const std::span<const EnglishName> kShippedEnglishUnitNames(kUnits);",
         "const std::span<const EnglishName> kShippedEnglishCaptions(kCaptions);"])


def build_rules():
    body = ["using Kind = ConversionRule::Kind;", "", "constexpr ShippedRule kTable[] = {"]
    for name, rule, formula in rule_rows():
        body.append(f"    {{{cpp_string(name)}, {{{rule}}}, {cpp_string(formula)}}},")
    body.append("};")
    return generated_source(
        ["The shipped units that convert by a rule rather than a factor, by name."],
        "core/catalogue/conversionrule.h", body,
        ["const std::span<const ShippedRule> kShippedRules(kTable);"])


def main(argv):
    """Writes config.dat and, beside it, unit_symbols.cpp, unit_aliases.cpp, unit_rules.cpp and
    unit_english.cpp."""
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        # An option is no output path: "--help" once wrote a catalogue of that name.
        print("usage: make_catalogue.py [OUTPUT_CONFIG_DAT]   (default: data/config.dat; the"
              " generated sources go beside it)", file=sys.stderr)
        return 2
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                    "config.dat")
    data = ("\r\n".join(build_lines()) + "\r\n").encode("gbk")
    with open(out, "wb") as f:
        f.write(data)
    symbols = os.path.join(os.path.dirname(os.path.abspath(out)), SYMBOLS_FILE)
    with open(symbols, "w", encoding="utf-8", newline="\n") as f:
        f.write(build_symbols())
    aliases = os.path.join(os.path.dirname(os.path.abspath(out)), ALIASES_FILE)
    with open(aliases, "w", encoding="utf-8", newline="\n") as f:
        f.write(build_aliases())
    rules = os.path.join(os.path.dirname(os.path.abspath(out)), RULES_FILE)
    with open(rules, "w", encoding="utf-8", newline="\n") as f:
        f.write(build_rules())
    english = os.path.join(os.path.dirname(os.path.abspath(out)), ENGLISH_FILE)
    with open(english, "w", encoding="utf-8", newline="\n") as f:
        f.write(build_english())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
