#!/usr/bin/python3
"""Checks the shipped config.dat against GNU units.

Every factor of every category but temperature is compared with what GNU units computes for
"how many of this unit make one reference unit", and the constant K of every reciprocal rule
"=K/x" (a fuel economy against litres per 100 km) with 1 / (one of the unit x one reference
unit). The expressions below are written for GNU
units on purpose, separately from the catalogue generator, so that a slip in a definition there
shows up here. Where GNU units has no such unit (the Chinese market units, the Taiwan and Hong
Kong units, the coal equivalent) the expression is built from the unit's legal definition and
the row says so.

Also checked: the file form (GBK, CRLF, no byte-order mark), the general settings, the button
captions, the key ranges of the unit sections, the factor text (plain decimal, no exponent, the
shortest text that reads back as its double, so at most 17 significant digits) and that each
name is short enough for its caption.

Usage: check_catalogue.py PATH/TO/config.dat
"""

import os
import re
import shutil
import subprocess
import sys
import unittest
from decimal import Decimal

CONFIG = None  # set from the command line

TOLERANCE = 1e-9  # relative

GENERAL = {
    "记住最后类别": "1",
    "最后的类别": "0",
    "小数保留位数": "6",
    "是否千位分隔": "1",
    "跨度": "245",
    "上下间隔": "20",
    "每列个数": "17",
    "界面风格": "1",
    "数值显示方式": "有效数字",
}

CAPTIONS = ["长度", "面积", "体积", "温度", "质量", "力", "压强", "功", "能", "密度",
            "计算机容量", "加速度", "速度", "时间", "运动粘度", "动力粘度", "体积流量",
            "质量流量", "发光强度", "亮度", "功率", "角度", "频率", "数据传输速率",
            "扭矩", "货币", "油耗"] + ["自定义"] * 5

TEMPERATURE = ["摄氏度", "开尔文", "列氏度", "华氏度", "兰氏度"]

# Width of a unit name on its caption, estimated for the 12-pixel UI font: a double-byte GBK
# character is 12 px, a single-byte one at most 7 px. A caption starts 124 px after its field
# and the next column's field 245 - 124 = 121 px later, so 105 px is the room with a margin;
# the length page's caption template is only 96 px wide.
NAME_ROOM = 105
CAPTION_WIDTH = {1: 96}

# GNU units expression of each category's reference unit.
REFERENCE = {
    1: "m", 2: "m^2", 3: "m^3", 5: "kg", 6: "N", 7: "Pa", 8: "J", 9: "J", 10: "kg/m^3",
    11: "byte", 12: "m/s^2", 13: "m/s", 14: "s", 15: "m^2/s", 16: "Pa s", 17: "m^3/s",
    18: "kg/s", 19: "cd", 20: "cd/m^2", 21: "W", 22: "degree", 23: "Hz", 24: "bit/s", 25: "N m",
    27: "l/(100 km)",
}

# The categories with units; 26 is the currencies, 28 ... 32 the user's.
SHIPPED = list(range(1, 26)) + [27]
FUEL = 27
# Fuel is six units: the consumptions and economies in use.
THIN = {FUEL: 6}

SHI_CHI = "(1|3 m)"  # 市尺, 1929 market system: 3 市尺 = 1 m

ENERGY = {
    "焦耳": "J",
    "千焦": "kJ",
    "兆焦": "MJ",
    "吉焦": "GJ",
    "毫焦": "mJ",
    "牛顿·米": "N m",
    "千克力·米": "kgf m",
    "磅力·英尺": "ft lbf",
    "磅力·英寸": "in lbf",
    "英尺·磅达": "ft poundal",
    "尔格": "erg",
    "达因·厘米": "dyne cm",
    "瓦·秒": "W s",
    "瓦·时": "Wh",
    "千瓦时(度)": "kWh",
    "兆瓦时": "MWh",
    "马力·时(米制)": "metrichorsepower hr",
    "马力·时(英制)": "hp hr",
    "卡(国际)": "cal_IT",
    "千卡(国际)": "kcal_IT",
    "卡(热化学)": "cal_th",
    "千卡(热化学)": "kilo cal_th",
    "英热单位(国际)": "btu_IT",
    "英热单位(热化学)": "btu_th",
    "撒姆(美国)": "UStherm",
    "夸德": "quad",
    "电子伏特": "eV",
    "千电子伏特": "keV",
    "兆电子伏特": "MeV",
    "吉电子伏特": "GeV",
    "吨TNT当量": "ton tnt",
    "千吨TNT当量": "kiloton tnt",
    "百万吨TNT当量": "megaton tnt",
    "千克标准煤": "29307 kJ",       # not in GNU units: GB/T 2589 defines 29307 kJ
    "吨标准煤": "1000 * 29307 kJ",
    "吨油当量": "toe",
    "千牛顿·米": "kN m",
    "克力·厘米": "gram force cm",
    "吨力·米": "tonne force m",
}

# Work and energy share no unit but the joules and the erg.
WORK = {"焦耳", "千焦", "兆焦", "毫焦", "牛顿·米", "千牛顿·米", "千克力·米", "克力·厘米", "吨力·米",
        "磅力·英尺", "磅力·英寸", "英尺·磅达", "尔格", "达因·厘米", "马力·时(米制)",
        "马力·时(英制)"}
SHARED_BY_WORK_AND_ENERGY = {"焦耳", "千焦", "兆焦", "毫焦", "尔格"}

ORACLE = {
    1: {
        "米": "m",
        "千米(公里)": "km",
        "分米": "dm",
        "厘米": "cm",
        "毫米": "mm",
        "丝(0.01毫米)": "0.01 mm",
        "微米": "micron",
        "纳米": "nm",
        "皮米": "pm",
        "埃": "angstrom",
        "市里": "1500 " + SHI_CHI,     # legal: 1 市里 = 150 丈 = 1500 市尺
        "丈": "10 " + SHI_CHI,
        "市尺": SHI_CHI,
        "市寸": "0.1 " + SHI_CHI,
        "市分": "0.01 " + SHI_CHI,
        "市厘": "0.001 " + SHI_CHI,
        "台尺": "shaku",               # the Taiwan chi is the Japanese shaku, 10/33 m
        "台寸": "0.1 shaku",
        "英里": "mile",
        "码": "yard",
        "英尺": "foot",
        "英寸": "inch",
        "密耳(mil)": "mil",
        "海里": "nauticalmile",
        "英寻": "fathom",
        "链": "chain",
        "弗隆": "furlong",
        "杆": "rod",
        "美国测量英尺": "surveyfoot",
        "磅(字号)": "computerpoint",
        "派卡": "computerpica",
        "光年": "lightyear",
        "天文单位": "au",
        "秒差距": "parsec",
    },
    2: {
        "平方米": "m^2",
        "平方千米": "km^2",
        "公顷": "hectare",
        "公亩": "are",
        "平方分米": "dm^2",
        "平方厘米": "cm^2",
        "平方毫米": "mm^2",
        "亩": "6000 " + SHI_CHI + "^2",      # legal: 1 亩 = 60 平方丈 = 6000 平方市尺
        "市顷": "600000 " + SHI_CHI + "^2",  # 100 亩
        "分(0.1亩)": "600 " + SHI_CHI + "^2",
        "平方市里": "(1500 " + SHI_CHI + ")^2",
        "平方丈": "(10 " + SHI_CHI + ")^2",
        "平方市尺": SHI_CHI + "^2",
        "平方市寸": "(0.1 " + SHI_CHI + ")^2",
        "坪": "tsubo",
        "平方英里": "mile^2",
        "英亩": "acre",
        "路得": "rood",
        "平方杆": "rod^2",
        "平方码": "yard^2",
        "平方英尺": "ft^2",
        "平方英寸": "inch^2",
        "平方海里": "nauticalmile^2",
        "圆密耳": "circularmil",
        "靶恩": "barn",
    },
    3: {
        "立方米": "m^3",
        "升": "liter",
        "毫升": "ml",
        "立方分米": "dm^3",
        "立方厘米": "cc",
        "立方毫米": "mm^3",
        "百升": "hectoliter",
        "分升": "deciliter",
        "厘升": "centiliter",
        "微升": "microliter",
        "市石": "100 liter",   # legal: 1 市升 = 1 L, 1 石 = 10 斗 = 100 升
        "市斗": "10 liter",
        "市升": "liter",
        "市合": "0.1 liter",
        "市勺": "0.01 liter",
        "美制加仑": "usgallon",
        "美制夸脱": "usquart",
        "美制品脱": "uspint",
        "美制杯": "uscup",
        "美制液量盎司": "usfloz",
        "美制汤匙": "ustablespoon",
        "美制茶匙": "usteaspoon",
        "美制蒲式耳": "usbushel",
        "英制加仑": "brgallon",
        "英制夸脱": "brquart",
        "英制品脱": "brpint",
        "英制液量盎司": "brfloz",
        "英制蒲式耳": "brbushel",
        "桶(石油)": "petroleumbarrel",
        "汤匙(15毫升)": "15 ml",
        "茶匙(5毫升)": "5 ml",
        "立方英寸": "inch^3",
        "立方英尺": "ft^3",
        "立方码": "yard^3",
        "英亩·英尺": "acrefoot",
        "注册吨": "registerton",
    },
    5: {
        "千克(公斤)": "kg",
        "克": "gram",
        "毫克": "mg",
        "微克": "microgram",
        "吨(公吨)": "tonne",
        "公担": "quintal",
        "克拉": "carat",
        "担": "picul",
        "市斤": "catty",
        "市两": "0.1 catty",
        "市钱": "0.01 catty",
        "市分": "0.001 catty",
        "市厘": "0.0001 catty",
        "台斤": "600 g",              # not in GNU units: Taiwan catty, 600 g
        "台两": "1|16 600 g",
        "港斤(司马斤)": "0.60478982 kg",  # Hong Kong ordinance; GNU's oldcatty is 4|3 lb
        "磅": "pound",
        "盎司(常衡)": "ounce",
        "打兰(常衡)": "dram",
        "格令": "grain",
        "英石": "stone",
        "英担(112磅)": "brhundredweight",
        "美担(100磅)": "ushundredweight",
        "长吨(英吨)": "longton",
        "短吨(美吨)": "shortton",
        "金衡盎司": "troyounce",
        "金衡磅": "troypound",
        "英钱(金衡)": "pennyweight",
        "斯勒格": "slug",
    },
    6: {
        "牛顿": "N",
        "千牛顿": "kN",
        "兆牛顿": "MN",
        "毫牛顿": "mN",
        "微牛顿": "microN",
        "千克力(公斤力)": "kgf",
        "克力": "gram force",
        "吨力(公吨力)": "tonne force",
        "达因": "dyne",
        "磅力": "lbf",
        "盎司力": "ounce force",
        "千磅力": "kip",
        "短吨力": "shortton force",
        "长吨力": "longton force",
        "磅达": "poundal",
        "斯坦": "sthene",
    },
    7: {
        "帕斯卡": "Pa",
        "千帕": "kPa",
        "兆帕": "MPa",
        "百帕": "hPa",
        "吉帕": "GPa",
        "巴": "bar",
        "毫巴": "mbar",
        "标准大气压": "atm",
        "工程大气压": "technicalatmosphere",
        "千克力/平方厘米": "kgf/cm^2",
        "千克力/平方米": "kgf/m^2",
        "毫米汞柱": "mmHg",
        "厘米汞柱": "cm Hg",
        "英寸汞柱": "inHg",
        "托": "torr",
        "毫米水柱": "mmH2O",
        "米水柱": "m water",
        "英寸水柱": "inH2O",
        "英尺水柱": "ft water",
        "磅力/平方英寸": "psi",
        "千磅力/平方英寸": "ksi",
        "磅力/平方英尺": "lbf/ft^2",
        "牛顿/平方毫米": "N/mm^2",
        "牛顿/平方米": "N/m^2",
        "达因/平方厘米": "barye",
    },
    8: {name: ENERGY[name] for name in WORK},
    9: {name: expr for name, expr in ENERGY.items()
        if name not in WORK or name in SHARED_BY_WORK_AND_ENERGY},
    10: {
        "千克/立方米": "kg/m^3",
        "克/立方厘米": "g/cm^3",
        "克/毫升": "g/ml",
        "千克/升": "kg/liter",
        "克/升": "g/liter",
        "吨/立方米": "tonne/m^3",
        "克/立方米": "g/m^3",
        "毫克/立方米": "mg/m^3",
        "微克/立方米": "microgram/m^3",
        "毫克/升": "mg/liter",
        "毫克/立方厘米": "mg/cm^3",
        "磅/立方英尺": "lb/ft^3",
        "磅/立方英寸": "lb/inch^3",
        "磅/立方码": "lb/yard^3",
        "磅/美制加仑": "lb/usgallon",
        "磅/英制加仑": "lb/brgallon",
        "盎司/立方英寸": "ounce/inch^3",
        "盎司/美制加仑": "ounce/usgallon",
        "盎司/英制加仑": "ounce/brgallon",
        "短吨/立方码": "shortton/yard^3",
        "长吨/立方码": "longton/yard^3",
        "斯勒格/立方英尺": "slug/ft^3",
    },
    11: {
        "字节": "byte",
        "位(bit)": "bit",
        "半字节": "nibble",
        "千字节(KB)": "kB",
        "兆字节(MB)": "MB",
        "吉字节(GB)": "GB",
        "太字节(TB)": "TB",
        "拍字节(PB)": "PB",
        "艾字节(EB)": "EB",
        "泽字节(ZB)": "ZB",
        "尧字节(YB)": "YB",
        "KiB(2^10字节)": "KiB",
        "MiB(2^20字节)": "MiB",
        "GiB(2^30字节)": "GiB",
        "TiB(2^40字节)": "TiB",
        "PiB(2^50字节)": "PiB",
        "EiB(2^60字节)": "EiB",
        "ZiB(2^70字节)": "ZiB",
        "YiB(2^80字节)": "YiB",
        "千位(kbit)": "kbit",
        "兆位(Mbit)": "Mbit",
        "吉位(Gbit)": "Gbit",
        "太位(Tbit)": "Tbit",
        "Kibit(2^10位)": "Kibit",
        "Mibit(2^20位)": "Mibit",
        "Gibit(2^30位)": "Gibit",
    },
    12: {
        "米/二次方秒": "m/s^2",
        "厘米/二次方秒": "cm/s^2",
        "毫米/二次方秒": "mm/s^2",
        "千米/二次方秒": "km/s^2",
        "伽(Gal)": "Gal",
        "毫伽": "milliGal",
        "微伽": "microGal",
        "重力加速度(g)": "gravity",
        "英尺/二次方秒": "ft/s^2",
        "英寸/二次方秒": "inch/s^2",
        "码/二次方秒": "yard/s^2",
        "英里/二次方秒": "mile/s^2",
        "千米/(时·秒)": "km/hr/s",
        "英里/(时·秒)": "mph/s",
        "节/秒": "knot/s",
        "千米/二次方时": "km/hr^2",
    },
    13: {
        "米/秒": "m/s",
        "千米/时": "km/hr",
        "千米/秒": "km/s",
        "千米/分": "km/min",
        "米/分": "m/min",
        "米/时": "m/hr",
        "厘米/秒": "cm/s",
        "毫米/秒": "mm/s",
        "英里/时": "mph",
        "英里/分": "mile/min",
        "英里/秒": "mile/s",
        "英尺/秒": "ft/s",
        "英尺/分": "ft/min",
        "英寸/秒": "inch/s",
        "码/秒": "yard/s",
        "节": "knot",
        "光速(真空)": "c",
    },
    14: {
        "秒": "s",
        "分钟": "min",
        "小时": "hr",
        "天": "day",
        "周": "week",
        "月(30天)": "30 day",
        "月(平均)": "gregorianyear/12",  # GNU's "month" is a twelfth of the tropical year
        "年(365天)": "365 day",          # GNU's "year" is the tropical year
        "闰年(366天)": "366 day",
        "格里历年": "gregorianyear",
        "儒略年": "julianyear",
        "毫秒": "ms",
        "微秒": "microsecond",
        "纳秒": "ns",
        "皮秒": "ps",
        "飞秒": "fs",
        "刻(15分钟)": "15 min",
        "时辰(2小时)": "2 hr",
    },
    15: {
        "平方米/秒": "m^2/s",
        "平方米/分": "m^2/min",
        "平方米/时": "m^2/hr",
        "平方分米/秒": "dm^2/s",
        "平方厘米/秒": "cm^2/s",
        "平方毫米/秒": "mm^2/s",
        "斯托克斯(St)": "stokes",
        "厘斯(cSt)": "centistokes",
        "平方英尺/秒": "ft^2/s",
        "平方英尺/分": "ft^2/min",
        "平方英尺/时": "ft^2/hr",
        "平方英寸/秒": "inch^2/s",
        "平方英寸/分": "inch^2/min",
    },
    16: {
        "帕斯卡·秒": "Pa s",
        "毫帕·秒": "mPa s",
        "泊(P)": "poise",
        "厘泊(cP)": "centipoise",
        "微泊": "micropoise",
        "千克/(米·秒)": "kg/(m s)",
        "千克/(米·时)": "kg/(m hr)",
        "牛顿·秒/平方米": "N s/m^2",
        "克/(厘米·秒)": "g/(cm s)",
        "达因·秒/平方厘米": "dyne s/cm^2",
        "千克力·秒/平方米": "kgf s/m^2",
        "磅力·秒/平方英寸": "reyn",
        "磅力·秒/平方英尺": "lbf s/ft^2",
        "磅/(英尺·秒)": "lb/(ft s)",
        "磅/(英尺·时)": "lb/(ft hr)",
        "斯勒格/(英尺·秒)": "slug/(ft s)",
    },
    17: {
        "立方米/秒": "m^3/s",
        "立方米/分": "m^3/min",
        "立方米/时": "m^3/hr",
        "立方米/天": "m^3/day",
        "升/秒": "liter/s",
        "升/分": "liter/min",
        "升/时": "liter/hr",
        "毫升/秒": "ml/s",
        "毫升/分": "ml/min",
        "毫升/时": "ml/hr",
        "立方英尺/秒": "ft^3/s",
        "立方英尺/分": "ft^3/min",
        "立方英尺/时": "ft^3/hr",
        "立方英寸/分": "inch^3/min",
        "美制加仑/秒": "usgallon/s",
        "美制加仑/分": "usgallon/min",
        "美制加仑/时": "usgallon/hr",
        "美制加仑/天": "usgallon/day",
        "英制加仑/秒": "brgallon/s",
        "英制加仑/分": "brgallon/min",
        "英制加仑/时": "brgallon/hr",
        "英制加仑/天": "brgallon/day",
        "桶/天(石油)": "petroleumbarrel/day",
        "英亩·英尺/天": "acrefoot/day",
    },
    18: {
        "千克/秒": "kg/s",
        "千克/分": "kg/min",
        "千克/时": "kg/hr",
        "千克/天": "kg/day",
        "克/秒": "g/s",
        "克/分": "g/min",
        "克/时": "g/hr",
        "毫克/秒": "mg/s",
        "吨/秒": "tonne/s",
        "吨/时": "tonne/hr",
        "吨/天": "tonne/day",
        "磅/秒": "lb/s",
        "磅/分": "lb/min",
        "磅/时": "lb/hr",
        "磅/天": "lb/day",
        "盎司/秒": "ounce/s",
        "短吨/时": "shortton/hr",
        "长吨/时": "longton/hr",
    },
    19: {
        "坎德拉": "cd",
        "毫坎德拉": "millicd",
        "微坎德拉": "microcd",
        "千坎德拉": "kcd",
        "兆坎德拉": "Mcd",
        "烛光": "cd",   # the modern candlepower; GNU's "candle" is the old international candle
        "流明/球面度": "lm/sr",
        "纳坎德拉": "nanocd",
        "厘坎德拉": "centicd",
        "分坎德拉": "decicd",
        "百坎德拉": "hectocd",
        "吉坎德拉": "gigacd",
    },
    20: {
        "坎德拉/平方米": "cd/m^2",
        "尼特": "nit",
        "千坎德拉/平方米": "kcd/m^2",
        "坎德拉/平方厘米": "cd/cm^2",
        "熙提": "stilb",
        "毫熙提": "millistilb",
        "坎德拉/平方英尺": "cd/ft^2",
        "坎德拉/平方英寸": "cd/inch^2",
        "朗伯": "lambert",
        "毫朗伯": "millilambert",
        "英尺朗伯": "footlambert",
        "阿熙提": "apostilb",
        "布朗德尔": "blondel",
        "斯科特": "skot",
    },
    21: {
        "瓦": "W",
        "千瓦": "kW",
        "兆瓦": "MW",
        "吉瓦": "GW",
        "毫瓦": "mW",
        "微瓦": "microW",
        "焦耳/秒": "J/s",
        "马力(米制)": "metrichorsepower",
        "英制马力": "horsepower",
        "电工马力": "746 W",           # not in GNU units: the electrical horsepower is 746 W
        "千卡/时": "kcal_IT/hr",
        "卡/秒": "cal_IT/s",
        "英热单位/时": "btu_IT/hr",
        "英热单位/分": "btu_IT/min",
        "尔格/秒": "erg/s",
        "冷吨(美制)": "tonrefrigeration",
        "千克力·米/秒": "kgf m/s",
        "英尺·磅力/秒": "ft lbf/s",
    },
    22: {
        "度": "degree",
        "弧度": "radian",
        "分": "arcmin",
        "秒": "arcsec",
        "百分度": "gon",
        "密位": "1|6000 circle",     # not in GNU units: the Chinese artillery mil
        "密位(北约)": "1|6400 circle",
        "圈": "circle",
        "象限": "quadrant",
        "六分圆": "sextant",
        "罗经点": "1|32 circle",      # the 32 points of the compass
        "毫弧度": "milliradian",
        "微弧度": "microradian",
    },
    # GNU units counts a revolution as 2 pi radians, where a frequency counts it as one cycle:
    # the revolutions and events are written as cycles per time here.
    23: {
        "赫兹": "Hz",
        "千赫": "kHz",
        "兆赫": "MHz",
        "吉赫": "GHz",
        "太赫": "THz",
        "毫赫": "mHz",
        "转/分": "1/min",
        "转/秒": "1/s",
        "次/分": "1/min",
        "次/秒": "1/s",
        "次/时": "1/hr",
        "次/天": "1/day",
        "弧度/秒": "Hz/(2 pi)",        # an angular velocity of 2 pi rad/s is 1 Hz
    },
    24: {
        "比特/秒": "bit/s",
        "千比特/秒": "kbit/s",
        "兆比特/秒": "Mbit/s",
        "吉比特/秒": "Gbit/s",
        "太比特/秒": "Tbit/s",
        "字节/秒": "byte/s",
        "千字节/秒": "kB/s",
        "兆字节/秒": "MB/s",
        "吉字节/秒": "GB/s",
        "太字节/秒": "TB/s",
        "KiB/s": "KiB/s",
        "MiB/s": "MiB/s",
        "GiB/s": "GiB/s",
        "Kibit/s": "Kibit/s",
        "Mibit/s": "Mibit/s",
        "Gibit/s": "Gibit/s",
    },
    25: {
        "牛·米": "N m",
        "千牛·米": "kN m",
        "毫牛·米": "mN m",
        "牛·厘米": "N cm",
        "牛·毫米": "N mm",
        "千克力·米": "kgf m",
        "千克力·厘米": "kgf cm",
        "克力·厘米": "gram force cm",
        "吨力·米": "tonne force m",
        "磅力·英尺": "lbf ft",
        "磅力·英寸": "lbf inch",
        "盎司力·英寸": "ounce force inch",
        "千磅力·英尺": "kip ft",
        "达因·厘米": "dyne cm",
        "达因·米": "dyne m",
    },
    # A distance per volume is checked through GNU units' own definitions of the economies
    # (usmpg, brmpg): its rule's constant must be 1 / (one of it x 1 l/100km), a pure number.
    27: {
        "升/百公里": "l/(100 km)",
        "公里/升": "km/l",
        "英里/加仑(美)": "usmpg",
        "英里/加仑(英)": "brmpg",
        "加仑(美)/百英里": "usgallon/(100 mile)",
        "加仑(英)/百英里": "brgallon/(100 mile)",
    },
}

FACTOR_TEXT = re.compile(r"(0|[1-9][0-9]*)(\.[0-9]*[1-9])?")
# A reciprocal's rule in place of a factor: "=K/x", K written as a factor is.
RECIPROCAL_TEXT = re.compile(r"=((?:0|[1-9][0-9]*)(?:\.[0-9]*[1-9])?)/x")


def read_bytes():
    with open(CONFIG, "rb") as f:
        return f.read()


def parse_ini(text):
    """Sections in file order: [(name, [(key, value), ...]), ...]. Blank lines are skipped."""
    sections = []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.removesuffix("\r")  # line ends are checked on their own
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        elif "=" in line and sections:
            key, value = line.split("=", 1)
            sections[-1][1].append((key, value))
        else:
            raise ValueError(f"line {number} is neither a section nor a key: {line!r}")
    return sections


def name_width(name):
    return sum(12 if len(ch.encode("gbk")) == 2 else 7 for ch in name)


def significant_digits(text):
    digits = text.replace(".", "").lstrip("0")
    if "." not in text:  # the trailing zeros of an integer only place the point
        digits = digits.rstrip("0")
    return len(digits)


def units_program():
    return shutil.which("units")


def run_units(pairs):
    """GNU units' value of each (from, to) pair: how many `to` make one `from`."""
    program = units_program()
    env = dict(os.environ, LC_ALL="C")
    command = [program, "--terse", "--one-line", "--output-format", "%.17g"]
    stdin = "".join(f"{a}\n{b}\n" for a, b in pairs)
    out = subprocess.run(command, input=stdin, capture_output=True, text=True, env=env,
                         timeout=60).stdout.splitlines()
    values = []
    try:
        values = [float(line) for line in out]
    except ValueError:
        pass
    if len(values) == len(pairs):
        return values, {}
    # Some expression was refused: the batch answer is out of step. Ask one pair at a time so
    # that the report names each bad expression.
    values, errors = [], {}
    for a, b in pairs:
        result = subprocess.run(command + [a, b], capture_output=True, text=True, env=env,
                                timeout=30)
        try:
            values.append(float(result.stdout.strip()))
        except ValueError:
            values.append(None)
            errors[(a, b)] = (result.stdout + result.stderr).strip()
    return values, errors


class Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.raw = read_bytes()
        cls.text = cls.raw.decode("gbk")  # strict: an undecodable byte fails every test
        cls.sections = parse_ini(cls.text)
        cls.by_name = {name: keys for name, keys in cls.sections}

    def units(self, number):
        return self.by_name.get(f"unit{number}", [])

    def test_file_form(self):
        self.assertFalse(self.raw.startswith(b"\xef\xbb\xbf"), "UTF-8 byte-order mark")
        self.assertTrue(self.raw.endswith(b"\r\n"), "last line must end with CRLF")
        self.assertEqual(self.raw.count(b"\n"), self.raw.count(b"\r\n"), "bare LF line end")
        self.assertEqual(self.raw.count(b"\r"), self.raw.count(b"\r\n"), "bare CR")
        names = [name for name, _ in self.sections]
        self.assertEqual(len(names), len(set(names)), "a section appears twice")
        for name, keys in self.sections:
            key_names = [k for k, _ in keys]
            self.assertEqual(len(key_names), len(set(key_names)), f"[{name}] repeats a key")
            for key, value in keys:
                self.assertEqual(key, key.strip(), f"[{name}] blank around key {key!r}")
                self.assertEqual(value, value.strip(), f"[{name}] blank around value {value!r}")

    def test_general_settings(self):
        self.assertEqual(dict(self.by_name.get("通用设置", [])), GENERAL)

    def test_button_captions(self):
        expected = {f"unit{i}": caption for i, caption in enumerate(CAPTIONS, 1)}
        self.assertEqual(dict(self.by_name.get("按钮的命名", [])), expected)

    def test_no_unexpected_sections(self):
        allowed = {"通用设置", "按钮的命名"} | {f"unit{n}" for n in range(1, 33)}
        self.assertEqual([n for n, _ in self.sections if n not in allowed], [])

    def test_keys_are_consecutive_and_fit(self):
        for number in range(1, 33):
            with self.subTest(section=f"unit{number}"):
                keys = [k for k, _ in self.units(number)]
                start = (number - 1) * 50 + 1
                self.assertLessEqual(len(keys), 49)
                self.assertEqual(keys, [str(start + i) for i in range(1, len(keys) + 1)])
                if number == 4:
                    self.assertEqual(len(keys), 5)
                elif number in SHIPPED:
                    self.assertGreaterEqual(len(keys), THIN.get(number, 12),
                                            "a shipped category is too thin")
                else:
                    self.assertEqual(keys, [], "custom categories ship empty")

    def test_temperature_scales(self):
        self.assertEqual(self.units(4), [(str(152 + i), f"{name},1")
                                         for i, name in enumerate(TEMPERATURE)])

    def test_names_and_factor_text(self):
        for number in SHIPPED:
            room = min(NAME_ROOM, CAPTION_WIDTH.get(number, NAME_ROOM))
            names = []
            for key, value in self.units(number):
                with self.subTest(section=f"unit{number}", key=key, value=value):
                    self.assertIn(",", value)
                    name, factor = value.split(",", 1)
                    names.append(name)
                    self.assertTrue(name and name == name.strip())
                    self.assertLessEqual(name_width(name), room, "name too wide for its caption")
                    reciprocal = RECIPROCAL_TEXT.fullmatch(factor)
                    if reciprocal:
                        self.assertEqual(number, FUEL, "a reciprocal outside fuel")
                        factor = reciprocal.group(1)
                    self.assertIsNotNone(FACTOR_TEXT.fullmatch(factor),
                                         "factor must be plain decimal: no sign, exponent, "
                                         "comma or trailing zero")
                    self.assertLessEqual(significant_digits(factor), 17)
                    # Python's repr is the shortest text that reads back as the same double: a
                    # longer text carries digits the double does not hold, a shorter one would
                    # be another double.
                    self.assertEqual(Decimal(factor), Decimal(repr(float(factor))),
                                     "factor is not the shortest text of its double")
                    self.assertGreater(float(factor), 0)
            with self.subTest(section=f"unit{number}"):
                self.assertEqual(len(names), len(set(names)), "a name appears twice")
                if number != 4:
                    self.assertEqual(self.units(number)[0][1].split(",", 1)[1], "1",
                                     "the reference unit leads its category")

    def test_factors_match_gnu_units(self):
        if units_program() is None:
            self.fail("GNU units is not installed (Debian package 'units'); "
                      "scripts/setup.sh installs it")
        rows, pairs, missing = [], [], []
        for number in SHIPPED:
            if number == 4:
                continue
            oracle = ORACLE[number]
            for key, value in self.units(number):
                name, factor = value.split(",", 1)
                if name not in oracle:
                    missing.append(f"unit{number} {key} {name}")
                    continue
                reciprocal = RECIPROCAL_TEXT.fullmatch(factor)
                if reciprocal:
                    # The constant K of value = K / reference value.
                    factor = reciprocal.group(1)
                    rows.append((number, key, name, factor, oracle[name]))
                    pairs.append((f"1/(({oracle[name]}) * ({REFERENCE[number]}))", "1"))
                    continue
                rows.append((number, key, name, factor, oracle[name]))
                pairs.append((REFERENCE[number], oracle[name]))
        self.assertEqual(missing, [], "units without an oracle expression")
        values, errors = run_units(pairs)
        self.assertEqual(errors, {}, "GNU units refused these expressions")
        wrong = []
        for (number, key, name, factor, expr), expected in zip(rows, values):
            if abs(float(factor) - expected) > TOLERANCE * abs(expected):
                wrong.append(f"unit{number} {key}={name},{factor}: GNU units '{expr}' "
                             f"gives {expected!r}")
        self.assertEqual(wrong, [], "factors that disagree with GNU units")
        self.assertGreater(len(rows), 300)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    CONFIG = sys.argv.pop(1)
    unittest.main(verbosity=2)
