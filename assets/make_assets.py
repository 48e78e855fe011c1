#!/usr/bin/python3
"""Renders every picture that Varnomel embeds, into the folder of this script.

Run with the system Python (PIL from python3-pil, nothing else):

    /usr/bin/python3 assets/make_assets.py            # write the pictures and assets.qrc
    /usr/bin/python3 assets/make_assets.py --docs     # also write docs/assets-preview.png
    /usr/bin/python3 assets/make_assets.py --preview DIR
                                                       # also write window mock-ups and sheets

The output is committed, so building the program never needs PIL. Every random choice comes from
a fixed seed and no file carries a time stamp, so a rerun writes the same bytes (for one PIL and
libjpeg version).
"""

import io
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))

SKIN_SIZE = (1024, 768)
# What a window shows of a skin: the main window shows this much from the top left corner, every
# other window less. The skins are shipped at this size, and their previews at the size of the
# options dialog's preview box; each also at twice the size for screens that ask for it.
SHOWN_SIZE = (946, 493)
PREVIEW_SIZE = (144, 112)
SCALES = (1, 2)
# Where the main window puts the two skinned picture buttons ("设置", "帮助").
BUTTON_BOXES = {1: (29, 24, 48, 24), 2: (77, 24, 48, 24)}
PANEL_GREY = (236, 236, 236)
JPEG_QUALITY = 90

BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


# --------------------------------------------------------------------------------------------
# Small helpers


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def gradient_stops(stops, t):
    """Colour at t along [(t0, colour), (t1, colour), ...] sorted by t."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
    return stops[-1][1]


def sampled_image(size, mode, sample, step=4):
    """A picture of mode "RGB" or "L" whose pixel values sample(x, y) gives on a coarse grid,
    scaled up: it only carries soft gradients."""
    w, h = size
    gw, gh = w // step + 2, h // step + 2
    data = [sample((gx - 0.5) * step, (gy - 0.5) * step) for gy in range(gh) for gx in range(gw)]
    small = Image.new(mode, (gw, gh))
    small.putdata(data)
    big = small.resize((gw * step, gh * step), Image.BICUBIC)
    return big.crop((step // 2, step // 2, step // 2 + w, step // 2 + h))


def field_image(size, func, step=4):
    """An RGB picture of a smooth colour field func(x, y) -> (r, g, b) in 0..255 floats."""
    return sampled_image(
        size, "RGB", lambda x, y: tuple(int(clamp(v, 0, 255) + 0.5) for v in func(x, y)), step)


def mask_from_function(size, func, step=4):
    """An L mask of a smooth function func(x, y) -> 0..1."""
    return sampled_image(size, "L", lambda x, y: int(clamp(func(x, y)) * 255 + 0.5), step)


def scaled_field(k, size, func, step=4):
    """field_image of a design size at k times its pixels; func takes design coordinates."""
    if k == 1:
        return field_image(size, func, step)
    return field_image((size[0] * k, size[1] * k), lambda x, y: func(x / k, y / k), step * k)


def scaled_mask(k, size, func, step=4):
    """mask_from_function of a design size at k times its pixels."""
    if k == 1:
        return mask_from_function(size, func, step)
    return mask_from_function((size[0] * k, size[1] * k), lambda x, y: func(x / k, y / k),
                              step * k)


def at_scale(rel, k):
    """The file name of a picture at k times its size: name@2x.ext, as Qt looks for it."""
    if k == 1:
        return rel
    stem, ext = os.path.splitext(rel)
    return "%s@%dx%s" % (stem, k, ext)


def noise_layer(size, seed, amplitude):
    """Grey noise centred on 128 with the given amplitude, to keep gradients free of banding."""
    rng = random.Random(seed)
    w, h = size
    raw = bytes(128 + (b % (2 * amplitude + 1)) - amplitude for b in rng.randbytes(w * h))
    return Image.frombytes("L", size, raw)


def add_noise(img, seed, amplitude=2):
    n = noise_layer(img.size, seed, amplitude)
    n3 = Image.merge("RGB", (n, n, n))
    return ImageChops.add(img, n3, scale=1.0, offset=-128)


def tint(mask, colour):
    """mask (L) times a colour, as RGB."""
    solid = Image.new("RGB", mask.size, tuple(int(c) for c in colour))
    return ImageChops.multiply(solid, Image.merge("RGB", (mask, mask, mask)))


def scale_mask(mask, factor):
    return mask.point(lambda v: int(clamp(v * factor / 255.0) * 255 + 0.5))


def overlay_colour(img, colour, mask):
    """Paint colour over img with the given L mask as opacity."""
    return Image.composite(Image.new("RGB", img.size, colour), img, mask)


def bezier(p0, p1, p2, p3, n=400):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        x = u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0]
        y = u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]
        pts.append((x, y))
    return pts


def save_png(img, rel):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)
    return rel


def jpeg_pixels(img, quality):
    """The pixels of `img` as saved by save_jpeg at this quality and read back."""
    data = io.BytesIO()
    img.convert("RGB").save(data, "JPEG", quality=quality, subsampling=0, optimize=True)
    data.seek(0)
    return Image.open(data).convert("RGB")


def save_jpeg(img, rel, quality=JPEG_QUALITY):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # 4:4:4 keeps the thin light streaks and the button text crisp.
    img.convert("RGB").save(path, "JPEG", quality=quality, subsampling=0, optimize=True)
    return rel


# --------------------------------------------------------------------------------------------
# Skin backgrounds


def streak_layer(size, curves, k=1):
    """Light intensity (L) of a set of glossy streaks, at k times the design size.

    curves: list of (points, width, strength, envelope) where envelope(x) -> 0..1 fades a streak
    in and out along its run. Each streak gets a hot core, a close halo and a wide glow."""
    w, h = size
    ss = 2 * k
    out_size = (w * k, h * k)
    core = Image.new("L", out_size, 0)
    for pts, width, strength, envelope in curves:
        layer = Image.new("L", (w * ss, h * ss), 0)
        d = ImageDraw.Draw(layer)
        d.line([(x * ss, y * ss) for x, y in pts], fill=255, width=max(1, int(round(width * ss))),
               joint="curve")
        layer = layer.resize(out_size, Image.BOX)
        env = scaled_mask(k, size, lambda x, y: envelope(x) * strength, step=8)
        layer = ImageChops.multiply(layer, env)
        core = ImageChops.add(core, layer)
    halo = core.filter(ImageFilter.GaussianBlur(3 * k))
    glow = core.filter(ImageFilter.GaussianBlur(14 * k))
    wide = core.filter(ImageFilter.GaussianBlur(48 * k))
    out = ImageChops.add(scale_mask(core, 0.55), scale_mask(halo, 1.6))
    out = ImageChops.add(out, scale_mask(glow, 2.6))
    out = ImageChops.add(out, scale_mask(wide, 3.5))
    return out


def fan(p0, p1, p2, p3, count, spread, widths, strengths, rng, envelope):
    """A bundle of streaks that converge and spread like a twisted ribbon."""
    curves = []
    for i in range(count):
        s = (i / (count - 1) - 0.5) if count > 1 else 0.0
        jit = lambda k: (rng.uniform(-k, k), rng.uniform(-k, k))
        j1, j2 = jit(12), jit(12)
        q0 = (p0[0], p0[1] + s * spread[0])
        q1 = (p1[0] + j1[0], p1[1] + s * spread[1] + j1[1])
        q2 = (p2[0] + j2[0], p2[1] + s * spread[2] + j2[1])
        q3 = (p3[0], p3[1] + s * spread[3])
        width = widths[i % len(widths)]
        strength = strengths[i % len(strengths)]
        phase = rng.uniform(0, math.tau)
        env = (lambda ph, base: (lambda x: base(x) * (0.65 + 0.35 * math.sin(x / 170.0 + ph))))(
            phase, envelope)
        curves.append((bezier(q0, q1, q2, q3), width, strength, env))
    return curves


def sheet_layer(size, p, spread, strength, blur, envelope, k=1):
    """The faint, silky surface of a ribbon: the area between its two outer streaks."""
    w, h = size
    ss = 2 * k
    edge_a = bezier(*[(q[0], q[1] - 0.5 * spread[i]) for i, q in enumerate(p)], n=200)
    edge_b = bezier(*[(q[0], q[1] + 0.5 * spread[i]) for i, q in enumerate(p)], n=200)
    layer = Image.new("L", (w * ss, h * ss), 0)
    ImageDraw.Draw(layer).polygon([(x * ss, y * ss) for x, y in edge_a + edge_b[::-1]],
                                  fill=int(255 * strength))
    layer = layer.resize((w * k, h * k), Image.BOX).filter(ImageFilter.GaussianBlur(blur * k))
    return ImageChops.multiply(layer, scaled_mask(k, size, lambda x, y: envelope(x), step=8))


def title_band(img, shade, k=1):
    """The glass band at the top on which every window draws its title."""
    w, h = img.size
    size = (w // k, h // k)
    light = scaled_mask(k, size, lambda x, y: 0.16 * (1 - smoothstep(0, 12, y)) if y < 24
                        else 0.0, step=2)
    img = overlay_colour(img, (255, 255, 255), light)
    dark = scaled_mask(k, size, lambda x, y: 0.22 * smoothstep(8, 23, y) if y < 24 else
                       0.10 * (1 - smoothstep(24, 40, y)), step=2)
    img = overlay_colour(img, shade, dark)
    d = ImageDraw.Draw(img)
    # A fine bright edge under the band, fading out to the right, and a soft dark line below it
    # (design rows 23 and 24, each k pixels high).
    for x in range(w):
        a = 0.22 * (1 - smoothstep(200, 1024, x / k)) + 0.08
        for y in range(23 * k, 24 * k):
            px = img.getpixel((x, y))
            d.point((x, y), fill=tuple(int(px[i] + (255 - px[i]) * a) for i in range(3)))
        for y in range(24 * k, 25 * k):
            px = img.getpixel((x, y))
            d.point((x, y), fill=tuple(int(px[i] * (1 - 0.18)) for i in range(3)))
    return img


def bokeh(img, rng, count, region, colour, radius_range, alpha_range, k=1):
    w, h = img.size
    layer = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(layer)
    x0, y0, x1, y1 = region
    for _ in range(count):
        x, y = rng.uniform(x0, x1) * k, rng.uniform(y0, y1) * k
        r = rng.uniform(*radius_range) * k
        a = int(255 * rng.uniform(*alpha_range))
        d.ellipse((x - r, y - r, x + r, y + r), fill=a)
    layer = layer.filter(ImageFilter.GaussianBlur(1.2 * k))
    return ImageChops.screen(img, tint(layer, colour))


def make_skin(style, k=1):
    """The whole skin picture (SKIN_SIZE) of a style, at k times its size."""
    w, h = SKIN_SIZE
    rng = random.Random(1000 + style)

    if style == 1:
        stops = [(0.0, (16, 44, 102)), (0.35, (9, 30, 78)), (0.75, (4, 14, 44)), (1.0, (2, 7, 26))]
        lift_colour = (34, 86, 170)
        streak_colour = (110, 178, 255)
        core_colour = (225, 240, 255)
        band_shade = (2, 10, 34)
    elif style == 2:
        stops = [(0.0, (14, 82, 56)), (0.35, (8, 60, 40)), (0.75, (3, 30, 20)), (1.0, (1, 16, 11))]
        lift_colour = (34, 140, 86)
        streak_colour = (120, 240, 168)
        core_colour = (228, 255, 236)
        band_shade = (1, 22, 12)
    else:
        stops = [(0.0, (14, 52, 126)), (0.30, (10, 70, 128)), (0.55, (10, 98, 104)),
                 (0.68, (22, 118, 74)), (0.74, (60, 150, 90))]
        lift_colour = (50, 130, 200)
        streak_colour = (150, 220, 255)
        core_colour = (235, 250, 255)
        band_shade = (4, 20, 60)

    def base(x, y):
        t = y / h
        c = gradient_stops(stops, t + 0.10 * (x / w - 0.5))
        # A broad lift of light behind the upper left, where the titles and menus sit.
        d1 = math.hypot((x - 330) / 620.0, (y - 120) / 380.0)
        g1 = math.exp(-d1 * d1 * 1.6) * 0.55
        c = mix(c, lift_colour, g1)
        # Darker corners give the picture depth.
        d2 = math.hypot((x - w * 0.45) / (w * 0.75), (y - h * 0.40) / (h * 0.75))
        c = mix(c, (0, 0, 0), clamp((d2 - 0.55) * 0.55))
        return c

    img = scaled_field(k, SKIN_SIZE, base)

    if style == 3:
        # The pale floor of the Vista skin: a bright horizon below the main window's edge,
        # fading into a soft, light floor.
        def floor(x, y):
            horizon = 560 + 18 * math.sin(x / 260.0)
            return smoothstep(horizon - 46, horizon + 24, y) * (0.80 + 0.12 * smoothstep(horizon,
                                                                                          768, y))
        floor_mask = scaled_mask(k, SKIN_SIZE, floor)
        floor_img = scaled_field(k, SKIN_SIZE, lambda x, y: mix((206, 236, 214), (240, 248, 242),
                                                               smoothstep(560, 768, y)))
        img = Image.composite(floor_img, img, floor_mask)
        horizon_glow = scaled_mask(
            k, SKIN_SIZE, lambda x, y: math.exp(-((y - 556 - 18 * math.sin(x / 260.0)) / 26.0) ** 2)
            * 0.75)
        img = ImageChops.screen(img, tint(horizon_glow, (170, 240, 200)))

    def env_main(x):
        return smoothstep(-80, 160, x) * (1 - 0.55 * smoothstep(900, 1100, x))

    def env_low(x):
        return smoothstep(-40, 300, x) * (1 - smoothstep(820, 1040, x))

    curves = []
    # The main ribbon: rises from the lower left, sweeps under the content area and leaves
    # through the top right, behind the caption buttons.
    ribbon = ((-60, 600), (330, 560), (560, 120), (1090, -30))
    ribbon_spread = (70, 160, 120, 60)
    curves += fan(*ribbon, 9, ribbon_spread,
                  [1.2, 0.8, 2.0, 0.9, 3.0, 1.0, 1.4, 0.8, 2.4],
                  [0.95, 0.7, 0.85, 0.6, 1.0, 0.7, 0.8, 0.6, 0.9], rng, env_main)
    # A second, calmer bundle running low across the bottom band.
    curves += fan((-60, 520), (300, 430), (700, 560), (1090, 410), 6, (40, 60, 90, 50),
                  [0.8, 1.6, 0.8, 2.2, 1.0, 0.8],
                  [0.55, 0.65, 0.5, 0.7, 0.5, 0.45], rng, env_low)
    # Fine high arcs through the title area.
    curves += fan((-40, 6), (260, 58), (560, -6), (1090, 70), 4, (10, 34, 40, 60),
                  [0.7, 1.2, 0.7, 1.0], [0.50, 0.60, 0.40, 0.55], rng,
                  lambda x: 0.55 + 0.45 * smoothstep(0, 400, x) * (1 - smoothstep(850, 1060, x)))
    # A faint arc through the left part, which the smaller windows show around their panels.
    curves += fan((-40, 380), (120, 150), (330, 20), (700, -30), 3, (30, 50, 60, 40),
                  [0.8, 1.4, 0.8], [0.35, 0.45, 0.30], rng,
                  lambda x: 1 - 0.6 * smoothstep(300, 700, x))

    light = streak_layer(SKIN_SIZE, curves, k)
    silk = sheet_layer(SKIN_SIZE, ribbon, ribbon_spread, 0.22, 16,
                       lambda x: env_main(x) * (0.55 + 0.45 * math.sin(x / 140.0 + 0.8)), k)
    light = ImageChops.add(light, silk)
    soft = scale_mask(light, 0.85)
    img = ImageChops.screen(img, tint(soft, streak_colour))
    hot = light.point(lambda v: int(clamp((v - 150) / 105.0) ** 1.5 * 255))
    img = ImageChops.screen(img, tint(hot, core_colour))

    if style == 3:
        # The floor mirrors the streaks faintly, blurred as on a satin surface.
        above = light.crop((0, (556 - 212) * k, w * k, 556 * k)).transpose(Image.FLIP_TOP_BOTTOM)
        mirror = Image.new("L", light.size, 0)
        mirror.paste(above.filter(ImageFilter.GaussianBlur(5 * k)), (0, 556 * k))
        fade = scaled_mask(k, SKIN_SIZE, lambda x, y: 0.55 * (1 - smoothstep(556, 740, y))
                           if y > 556 else 0.0)
        img = ImageChops.screen(img, tint(ImageChops.multiply(mirror, fade), (255, 255, 255)))

    img = bokeh(img, rng, 26, (520, 60, 1010, 420), streak_colour, (2, 9), (0.05, 0.22), k)
    img = title_band(img, band_shade, k)
    img = add_noise(img, 500 + style, 2)
    return img


def make_skins(written):
    for style in (1, 2, 3):
        for k in SCALES:
            img = make_skin(style, k)
            shown_w, shown_h = SHOWN_SIZE
            rel = save_jpeg(img.crop((0, 0, shown_w * k, shown_h * k)),
                            at_scale("skins/skin%d.jpg" % style, k))
            written.append(rel)
            # Cut the swatches from the decoded JPEG so that they carry the very pixels the
            # window shows around the buttons. They are kept in PNG, which the program reads
            # without loading a decoder for it, with the pixels of a JPEG of quality 97, as they
            # always had.
            shown = Image.open(os.path.join(HERE, rel)).convert("RGB")
            for button, (x, y, bw, bh) in BUTTON_BOXES.items():
                swatch = shown.crop((x * k, y * k, (x + bw) * k, (y + bh) * k))
                written.append(save_png(
                    jpeg_pixels(swatch, 97), at_scale("skins/skin%d_button%d.png" % (style, button), k)))
            preview_w, preview_h = PREVIEW_SIZE
            preview = img.resize((preview_w * k, preview_h * k), Image.LANCZOS)
            written.append(save_jpeg(preview, at_scale("skins/skin%d_preview.jpg" % style, k),
                                     quality=95))


# --------------------------------------------------------------------------------------------
# Buttons

SS = 4  # supersampling of the hand-drawn pictures


def vertical_fill(size, stops):
    w, h = size
    col = Image.new("RGB", (1, h))
    col.putdata([tuple(int(v + 0.5) for v in gradient_stops(stops, (y + 0.5) / h))
                 for y in range(h)])
    return col.resize((w, h), Image.NEAREST)


def make_category_button(k=1):
    """The light tile behind every category caption: a soft gloss, a fine border, rounded by a
    pixel at the corners so that the tiles read as separate keys."""
    w, h = 72, 24
    u = SS * k  # drawing units of one design pixel
    W, H = w * u, h * u
    face = vertical_fill((W, H), [(0.0, (255, 255, 255)), (0.48, (244, 247, 251)),
                                  (0.52, (234, 239, 246)), (1.0, (222, 229, 239))])
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    shape = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, W - 1, H - 1), radius=2.5 * u, fill=255)
    border = Image.new("RGBA", (W, H), (150, 168, 194, 255))
    img.paste(border, (0, 0), shape)
    inner = Image.new("L", (W, H), 0)
    ImageDraw.Draw(inner).rounded_rectangle((u, u, W - 1 - u, H - 1 - u), radius=1.5 * u,
                                            fill=255)
    img.paste(Image.new("RGBA", (W, H), (255, 255, 255, 255)), (0, 0), inner)
    inner2 = Image.new("L", (W, H), 0)
    ImageDraw.Draw(inner2).rounded_rectangle((2 * u, 2 * u, W - 1 - 2 * u, H - 1 - u),
                                             radius=1 * u, fill=255)
    img.paste(face.convert("RGBA"), (0, 0), inner2)
    return img.resize((w * k, h * k), Image.BOX)


CAPTION_STATES = ("normal", "hover", "pressed")


def caption_button(size, stops, border, symbol, pressed=False, glow=None, k=1):
    """A caption button hanging from the top edge: glossy face, dark rim, white symbol."""
    w, h = size
    u = SS * k  # drawing units of one design pixel
    W, H = w * u, h * u
    img = Image.new("RGB", (W, H), border)
    face = vertical_fill((W - 2 * u, H - u), stops)
    img.paste(face, (u, 0))
    d = ImageDraw.Draw(img, "RGBA")
    # Gloss on the upper half, an inner light rim, and a shadow at the top when pressed.
    gloss = Image.new("L", (W, H), 0)
    gd = ImageDraw.Draw(gloss)
    for y in range(int(H * 0.5)):
        gd.line((u, y, W - u - 1, y), fill=int(70 * (1 - y / (H * 0.5)) + 30))
    img = Image.composite(Image.new("RGB", (W, H), (255, 255, 255)), img,
                          scale_mask(gloss, 0.0 if pressed else 0.75))
    d = ImageDraw.Draw(img, "RGBA")
    if pressed:
        for i in range(3 * u):
            d.line((u, i, W - u - 1, i), fill=(0, 0, 0, int(70 * (1 - i / (3 * u)))))
    else:
        d.rectangle((u, 0, W - u - 1, H - u - 1), outline=(255, 255, 255, 60), width=u)
    if glow is not None:
        gl = Image.new("L", (W, H), 0)
        ImageDraw.Draw(gl).ellipse((W * 0.2, H * 0.35, W * 0.8, H * 1.25), fill=255)
        gl = gl.filter(ImageFilter.GaussianBlur(5 * u))
        img = ImageChops.screen(img, tint(scale_mask(gl, 0.55), glow))
    sym = Image.new("L", (W, H), 0)
    shadow = Image.new("L", (W, H), 0)
    dy = u if pressed else 0
    symbol(ImageDraw.Draw(sym), W, H, dy, u)
    symbol(ImageDraw.Draw(shadow), W, H, dy + u, u)
    shadow = shadow.filter(ImageFilter.GaussianBlur(u * 0.6))
    img = Image.composite(Image.new("RGB", (W, H), (0, 0, 0)), img, scale_mask(shadow, 0.45))
    img = Image.composite(Image.new("RGB", (W, H), (255, 255, 255)), img, sym)
    return img.resize((w * k, h * k), Image.BOX)


def cross_symbol(d, W, H, dy, u):
    cx, cy = W / 2, H / 2 - u * 0.5 + dy
    r = 3.6 * u
    t = 1.9 * u
    for sx in (-1, 1):
        d.line((cx - r, cy - sx * r, cx + r, cy + sx * r), fill=255, width=int(t))
    for px, py in ((cx - r, cy - r), (cx + r, cy + r), (cx - r, cy + r), (cx + r, cy - r)):
        d.ellipse((px - t / 2, py - t / 2, px + t / 2, py + t / 2), fill=255)


def bar_symbol(d, W, H, dy, u):
    x0, x1 = W / 2 - 4 * u, W / 2 + 4 * u
    y0 = H * 0.62 + dy
    d.rounded_rectangle((x0, y0, x1, y0 + 2 * u), radius=u * 0.5, fill=255)


def make_caption_buttons(written):
    red = {
        "normal": ([(0.0, (236, 118, 100)), (0.5, (214, 66, 48)), (1.0, (176, 34, 22))],
                   (104, 20, 14), None),
        "hover": ([(0.0, (255, 150, 128)), (0.5, (240, 90, 66)), (1.0, (212, 52, 34))],
                  (124, 26, 16), (255, 190, 150)),
        "pressed": ([(0.0, (170, 40, 28)), (0.5, (150, 30, 20)), (1.0, (122, 20, 12))],
                    (80, 12, 8), None),
    }
    grey = {
        "normal": ([(0.0, (168, 178, 194)), (0.5, (124, 136, 156)), (1.0, (92, 104, 124))],
                   (38, 46, 62), None),
        "hover": ([(0.0, (128, 186, 250)), (0.5, (62, 134, 226)), (1.0, (34, 96, 196))],
                  (14, 44, 104), (170, 220, 255)),
        "pressed": ([(0.0, (34, 86, 170)), (0.5, (28, 72, 150)), (1.0, (20, 56, 124))],
                    (10, 30, 76), None),
    }
    for k in SCALES:
        for state in CAPTION_STATES:
            stops, border, glow = red[state]
            img = caption_button((44, 18), stops, border, cross_symbol, state == "pressed", glow, k)
            written.append(save_png(img, at_scale("buttons/close_%s.png" % state, k)))
            stops, border, glow = grey[state]
            img = caption_button((27, 18), stops, border, bar_symbol, state == "pressed", glow, k)
            written.append(save_png(img, at_scale("buttons/minimise_%s.png" % state, k)))
        written.append(save_png(make_category_button(k), at_scale("buttons/category.png", k)))


# --------------------------------------------------------------------------------------------
# The program's mark

MARK_BLUE = (30, 104, 232)
MARK_TEAL = (18, 150, 196)
MARK_GREEN = (44, 190, 96)


class MarkLayout:
    """Where the parts of the mark lie at one size, in units of `scale` per pixel: the raster
    mark draws it supersampled and the scalable icon draws it at scale 1, so both come from one
    set of shapes and effect sizes."""

    def __init__(self, size, scale):
        k = scale
        self.size = size
        self.small = size <= 24
        small = self.small
        margin = 0 if small else (1 if size <= 32 else size / 16.0)
        m = margin * k
        self.tile = (m, m * (0.6 if not small else 1), size * k - m,
                     size * k - m * (1.4 if not small else 1))
        x0, y0, x1, y1 = self.tile
        self.radius = (3.2 if small else size * 0.19) * k
        # The drop shadow (sizes from 48 up): the tile shifted down a little and blurred.
        self.shadow = size >= 48
        self.shadow_box = (x0, y0 + size * 0.025 * k, x1, y1 + size * 0.03 * k)
        self.shadow_blur = size * 0.025 * k
        # The gloss: a wide ellipse over the upper part of the tile.
        self.gloss_box = (x0 - (x1 - x0) * 0.5, y0 - (y1 - y0) * 1.05,
                          x1 + (x1 - x0) * 0.5, y0 + (y1 - y0) * 0.52)
        self.rim = not small
        self.rim_width = max(k, size * 0.018 * k)
        # The sign's own shadow inside the tile.
        self.sign_blur = max(1, size * 0.02 * k)
        self.sign_drop = max(k * 0.6, size * 0.015 * k)

        # The sign, laid out on a 16-unit grid of the inner square.
        u = (x1 - x0) / 16.0
        ox, oy = x0, y0 + ((y1 - y0) - (x1 - x0)) / 2

        def P(px, py):
            return (ox + px * u, oy + py * u)

        thick = 2.0 if size <= 24 else (1.7 if size <= 32 else 1.45)
        head = 3.0 if size <= 24 else 2.8
        half = thick / 2
        if size <= 24:
            ya, yb = 5.0, 11.0
            xl, xr = 2.6, 13.4
        else:
            ya, yb = 5.6, 10.4
            xl, xr = 3.4, 12.6
        # (kind, points, opacity 0..255): the upper arrow to the right, the lower to the left.
        self.sign = [
            ("rect", (*P(xl, ya - half), *P(xr - head * 0.9, ya + half)), 255),
            ("polygon", [P(xr - head * 1.15, ya - head), P(xr, ya), P(xr - head * 1.15, ya + head)],
             255),
            ("rect", (*P(xl + head * 0.9, yb - half), *P(xr, yb + half)), 255),
            ("polygon", [P(xl + head * 1.15, yb - head), P(xl, yb), P(xl + head * 1.15, yb + head)],
             255),
        ]
        if size >= 48:
            # A ruler's scale along the bottom edge of the tile.
            for i in range(2, 15):
                tall = 1.5 if i % 5 == 0 else 0.9
                self.sign.append(("rect", (*P(i - 0.11, 16 - tall), *P(i + 0.11, 16.5)), 110))

    def face(self, x, y):
        x0, y0, x1, y1 = self.tile
        t = clamp(((x - x0) + (y - y0)) / ((x1 - x0) + (y1 - y0)))
        return gradient_stops(MARK_FACE, t)


MARK_FACE = [(0.0, MARK_BLUE), (0.5, MARK_TEAL), (1.0, MARK_GREEN)]
MARK_SHADOW = ((8, 20, 40), 150)  # colour and opacity of the drop shadow
MARK_GLOSS = (0.34, 0.22)  # white over the tile at its top, and how much less from half its height down
MARK_RIM_TOP = ((255, 255, 255), 0.45)  # the rim's light, fading out towards the bottom
MARK_RIM_BOTTOM = ((10, 60, 60), 0.35)  # and its shade, fading in towards the bottom
MARK_SIGN_SHADOW = ((6, 50, 70), 0.45)


def mark(size):
    """The program's mark at one size: a rounded square shading from blue to green with a
    white conversion sign (two opposed arrows). The small sizes get thicker strokes and no
    shadow so that the sign stays legible at 16 pixels."""
    k = max(4, 512 // size)
    S = size * k
    L = MarkLayout(size, k)
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    x0, y0, x1, y1 = L.tile
    if L.shadow:
        sh = Image.new("L", (S, S), 0)
        ImageDraw.Draw(sh).rounded_rectangle(L.shadow_box, radius=L.radius, fill=MARK_SHADOW[1])
        sh = sh.filter(ImageFilter.GaussianBlur(L.shadow_blur))
        img = Image.merge("RGBA", tuple(Image.new("L", (S, S), c) for c in MARK_SHADOW[0]) + (sh,))
    shape = Image.new("L", (S, S), 0)
    ImageDraw.Draw(shape).rounded_rectangle(L.tile, radius=L.radius, fill=255)

    fill = field_image((S, S), L.face, step=max(4, S // 64))
    top, fall = MARK_GLOSS
    gloss = Image.new("L", (S, S), 0)
    ImageDraw.Draw(gloss).ellipse(L.gloss_box, fill=255)
    gloss = ImageChops.multiply(gloss, mask_from_function(
        (S, S), lambda x, y: top - fall * clamp((y - y0) / (y1 - y0) * 2),
        step=max(4, S // 64)))
    fill = Image.composite(Image.new("RGB", (S, S), (255, 255, 255)), fill, gloss)
    if L.rim:
        rim = Image.new("L", (S, S), 0)
        ImageDraw.Draw(rim).rounded_rectangle(L.tile, radius=L.radius, outline=255,
                                              width=int(L.rim_width))
        (light, a_top), (dark, a_bottom) = MARK_RIM_TOP, MARK_RIM_BOTTOM
        top = ImageChops.multiply(rim, mask_from_function(
            (S, S), lambda x, y: a_top * (1 - clamp((y - y0) / (y1 - y0))), step=max(4, S // 64)))
        bottom = ImageChops.multiply(rim, mask_from_function(
            (S, S), lambda x, y: a_bottom * clamp((y - y0) / (y1 - y0)), step=max(4, S // 64)))
        fill = Image.composite(Image.new("RGB", (S, S), light), fill, top)
        fill = Image.composite(Image.new("RGB", (S, S), dark), fill, bottom)
    img.paste(fill.convert("RGBA"), (0, 0), shape)

    sign = Image.new("L", (S, S), 0)
    sd = ImageDraw.Draw(sign)
    for kind, points, opacity in L.sign:
        if kind == "rect":
            sd.rectangle(points, fill=opacity)
        else:
            sd.polygon(points, fill=opacity)
    if not L.small:
        shadow = sign.filter(ImageFilter.GaussianBlur(L.sign_blur))
        shadow = ImageChops.offset(shadow, 0, int(L.sign_drop))
        shadow = ImageChops.multiply(shadow, shape)
        shade = Image.new("RGBA", (S, S), MARK_SIGN_SHADOW[0] + (255,))
        shade.putalpha(scale_mask(shadow, MARK_SIGN_SHADOW[1]))
        img = Image.alpha_composite(img, shade)
    white = Image.new("RGBA", (S, S), (255, 255, 255, 255))
    white.putalpha(ImageChops.multiply(sign, shape))
    img = Image.alpha_composite(img, white)
    return img.resize((size, size), Image.BOX)


def write_svg_mark(rel, size=256):
    """The mark as a scalable icon, drawn from the same layout as the largest raster mark."""

    def n(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    def rgb(c):
        return "#%02x%02x%02x" % tuple(int(v) for v in c)

    def pts(points):
        return " ".join("%s,%s" % (n(x), n(y)) for x, y in points)

    def rect(box, r=None, extra=""):
        x0, y0, x1, y1 = box
        corner = ' rx="%s"' % n(r) if r is not None else ""
        return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            n(x0), n(y0), n(x1 - x0), n(y1 - y0), corner, extra)

    def vertical(gid, colour, a0, a1, y0, y1):
        return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" '
                'y2="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/><stop offset="1" '
                'stop-color="%s" stop-opacity="%s"/></linearGradient>' % (
                    gid, n(y0), n(y1), rgb(colour), n(a0), rgb(colour), n(a1)))

    L = MarkLayout(size, 1)
    x0, y0, x1, y1 = L.tile
    h = y1 - y0

    def sign_shapes(extra=""):
        out = []
        for kind, points, opacity in L.sign:
            alpha = "" if opacity == 255 else ' fill-opacity="%s"' % n(opacity / 255.0)
            if kind == "rect":
                out.append(rect(points, extra=alpha + extra))
            else:
                out.append('<polygon points="%s"%s%s/>' % (pts(points), alpha, extra))
        return out

    face = "".join('<stop offset="%s" stop-color="%s"/>' % (n(t), rgb(c)) for t, c in MARK_FACE)
    rw = L.rim_width
    inner = (x0 + rw / 2, y0 + rw / 2, x1 - rw / 2, y1 - rw / 2)
    gx0, gy0, gx1, gy1 = L.gloss_box
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (size, size, size, size),
        "<defs>",
        '<linearGradient id="face" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" '
        'y2="%s">%s</linearGradient>' % (n(x0), n(y0), n(x1), n(y1), face),
        vertical("gloss", (255, 255, 255), MARK_GLOSS[0], MARK_GLOSS[0] - MARK_GLOSS[1], y0,
                 y0 + h / 2),
        vertical("rimtop", MARK_RIM_TOP[0], MARK_RIM_TOP[1], 0, y0, y1),
        vertical("rimbottom", MARK_RIM_BOTTOM[0], 0, MARK_RIM_BOTTOM[1], y0, y1),
        '<clipPath id="tile">%s</clipPath>' % rect(L.tile, L.radius),
        '<filter id="shadow" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
        '<feGaussianBlur stdDeviation="%s"/></filter>' % (size, size, n(L.shadow_blur)),
        '<filter id="signshadow" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
        '<feGaussianBlur stdDeviation="%s"/></filter>' % (size, size, n(L.sign_blur)),
        "</defs>",
        rect(L.shadow_box, L.radius, ' fill="%s" fill-opacity="%s" filter="url(#shadow)"' % (
            rgb(MARK_SHADOW[0]), n(MARK_SHADOW[1] / 255.0))),
        rect(L.tile, L.radius, ' fill="url(#face)"'),
        '<g clip-path="url(#tile)">',
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#gloss)"/>' % (
            n((gx0 + gx1) / 2), n((gy0 + gy1) / 2), n((gx1 - gx0) / 2), n((gy1 - gy0) / 2)),
        rect(inner, L.radius - rw / 2, ' fill="none" stroke="url(#rimtop)" stroke-width="%s"' % n(rw)),
        rect(inner, L.radius - rw / 2,
             ' fill="none" stroke="url(#rimbottom)" stroke-width="%s"' % n(rw)),
        '<g fill="%s" opacity="%s" filter="url(#signshadow)" transform="translate(0 %s)">' % (
            rgb(MARK_SIGN_SHADOW[0]), n(MARK_SIGN_SHADOW[1]), n(L.sign_drop)),
    ] + sign_shapes() + ['</g>', '<g fill="#ffffff">'] + sign_shapes() + ["</g>", "</g>", "</svg>", ""]
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    return rel


def write_ico(images, rel):
    """A classic Windows icon file: one 32-bit BGRA bitmap and AND mask per size, which every
    icon reader (Windows, Qt's ICO plugin) understands."""
    entries = []
    blobs = []
    for img in images:
        w, h = img.size
        rgba = img.convert("RGBA")
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = []
        px = rgba.load()
        for y in range(h - 1, -1, -1):
            row = bytearray()
            for x in range(w):
                r, g, b, a = px[x, y]
                row += bytes((b, g, r, a))
            rows.append(bytes(row))
        mask_stride = ((w + 31) // 32) * 4
        mask_rows = []
        for y in range(h - 1, -1, -1):
            bits = bytearray(mask_stride)
            for x in range(w):
                if px[x, y][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask_rows.append(bytes(bits))
        blobs.append(header + b"".join(rows) + b"".join(mask_rows))
        entries.append((w, h))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (w, h), blob in zip(entries, blobs):
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes(out))
    return rel


def make_icons(written):
    marks = {s: mark(s) for s in (16, 24, 32, 48, 64, 128, 256)}
    written.append(write_ico([marks[s] for s in (16, 32, 48, 64, 128)], "icons/varnomel.ico"))
    for s in (16, 24, 32, 48, 64, 128, 256):
        written.append(save_png(marks[s], "icons/varnomel-%d.png" % s))
    # The desktop's scalable icon; installed beside the PNGs, not embedded in the program.
    write_svg_mark("icons/varnomel.svg")
    # The About box shows the mark on its light grey panel.
    for k in SCALES:
        logo = Image.new("RGBA", (48 * k, 48 * k), PANEL_GREY + (255,))
        big = mark(256).resize((44 * k, 44 * k), Image.LANCZOS)
        logo.alpha_composite(big, (2 * k, 1 * k))
        written.append(save_jpeg(logo.convert("RGB"), at_scale("about/logo.jpg", k), quality=95))
    return marks



# --------------------------------------------------------------------------------------------
# Menu icons: 16 x 16, drawn on a 64 x 64 grid (4 units per pixel) and averaged down, so that
# edges on whole pixels stay crisp and curves get smooth edges.

BLUE, BLUE_D = (38, 120, 214), (20, 74, 148)
GREEN, GREEN_D = (44, 164, 98), (24, 108, 62)
ORANGE, ORANGE_D = (246, 164, 32), (178, 106, 8)
RED, RED_D = (224, 66, 54), (150, 32, 24)
PURPLE, PURPLE_D = (140, 86, 204), (90, 50, 144)
SLATE, SLATE_D = (96, 110, 132), (56, 66, 84)
PAPER = (255, 255, 255)
Q = 4


def box(a, b, c, d):
    """Pixel box [a, c) x [b, d) of the 16 grid in 64-grid drawing coordinates."""
    return (a * Q, b * Q, c * Q - 1, d * Q - 1)


def font(px):
    return ImageFont.truetype(BOLD_FONT, px)


def glyph(d, text, cx, cy, px, fill):
    f = font(px)
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    # Snap to whole output pixels so that the stems land on the pixel grid.
    x = round((cx - (l + r) / 2) / Q) * Q
    y = round((cy - (t + b) / 2) / Q) * Q
    d.text((x, y), text, font=f, fill=fill)


def icon_gear(d, im):
    cx = cy = 32
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = (i / (teeth * 4)) * math.tau - math.pi / 2
        r = 29 if (i % 4) in (1, 2) else 21
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(pts, fill=SLATE_D)
    inner = []
    for i in range(teeth * 4):
        a = (i / (teeth * 4)) * math.tau - math.pi / 2
        r = 25 if (i % 4) in (1, 2) else 17
        inner.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(inner, fill=SLATE)
    d.ellipse((cx - 19, cy - 19, cx + 19, cy + 19), fill=SLATE)
    d.ellipse((cx - 9, cy - 9, cx + 9, cy + 9), fill=SLATE_D)
    d.ellipse((cx - 6, cy - 6, cx + 6, cy + 6), fill=(0, 0, 0, 0))


def icon_calculator(d, im):
    d.rounded_rectangle(box(2, 0, 14, 16), radius=8, fill=SLATE_D)
    d.rounded_rectangle(box(3, 1, 13, 15), radius=5, fill=SLATE)
    d.rectangle(box(4, 2, 12, 5), fill=(204, 238, 206))
    d.rectangle(box(9, 3, 11, 4), fill=(60, 110, 70))
    for row, y in enumerate((7, 10, 13)):
        for col, x in enumerate((4, 7, 10)):
            colour = ORANGE if (row, col) == (2, 2) else PAPER
            d.rectangle(box(x, y, x + 2, y + 2), fill=colour)


def icon_power(d, im):
    d.arc((9, 10, 55, 56), start=-50, end=230, fill=RED, width=9)
    d.rounded_rectangle((27, 3, 36, 32), radius=4, fill=RED)


def icon_window(d, im):
    d.rounded_rectangle(box(0, 1, 16, 15), radius=5, fill=BLUE_D)
    d.rectangle(box(1, 5, 15, 14), fill=PAPER)
    d.rectangle(box(1, 2, 15, 5), fill=BLUE)
    d.rectangle(box(12, 3, 14, 4), fill=PAPER)
    d.rectangle(box(3, 7, 9, 8), fill=(176, 198, 228))
    d.rectangle(box(3, 9, 12, 10), fill=(176, 198, 228))
    d.rectangle(box(3, 11, 10, 12), fill=(176, 198, 228))


def badge(d, colour, dark, text, px, dy=0):
    d.ellipse((0, 0, 63, 63), fill=dark)
    d.ellipse((4, 4, 59, 59), fill=colour)
    glyph(d, text, 32, 32 + dy, px, PAPER)


def icon_help(d, im):
    badge(d, BLUE, BLUE_D, "?", 44, 1)


def icon_info(d, im):
    d.ellipse((0, 0, 63, 63), fill=BLUE_D)
    d.ellipse((4, 4, 59, 59), fill=BLUE)
    d.rectangle(box(7, 7, 9, 13), fill=PAPER)
    d.rectangle(box(6, 7, 9, 8), fill=PAPER)
    d.rectangle(box(6, 12, 10, 13), fill=PAPER)
    d.ellipse((27, 12, 37, 22), fill=PAPER)


def icon_sliders(d, im):
    for y, knob, colour, dark in ((3, 10, BLUE, BLUE_D), (8, 5, GREEN, GREEN_D),
                                  (13, 11, ORANGE, ORANGE_D)):
        d.rectangle(box(1, y - 1, 15, y + 1), fill=(150, 160, 176))
        cx, cy = knob * Q, y * Q
        d.ellipse((cx - 10, cy - 10, cx + 10, cy + 10), fill=dark)
        d.ellipse((cx - 6, cy - 6, cx + 6, cy + 6), fill=colour)


def sheet(d, a, b, c, e, outline, lines):
    d.rectangle(box(a, b, c, e), fill=outline)
    d.rectangle(box(a + 1, b + 1, c - 1, e - 1), fill=PAPER)
    for i, y in enumerate(range(b + 3, e - 2, 2)):
        if lines:
            d.rectangle(box(a + 2, y, c - 2 - (i % 2) * 2, y + 1), fill=lines)


def icon_copy(d, im):
    sheet(d, 1, 1, 10, 12, SLATE, (186, 194, 206))
    sheet(d, 6, 4, 15, 15, BLUE_D, (140, 176, 226))


def icon_eraser(d, im):
    d.rectangle(box(1, 14, 15, 15), fill=(170, 178, 190))
    c, s = math.cos(math.radians(-40)), math.sin(math.radians(-40))

    def rot(pts, ox, oy):
        return [(ox + x * c - y * s, oy + x * s + y * c) for x, y in pts]

    body = [(-22, -9), (22, -9), (22, 9), (-22, 9)]
    tip = [(-22, -9), (-4, -9), (-4, 9), (-22, 9)]
    ox, oy = 33, 30
    outline = [(-25, -12), (25, -12), (25, 12), (-25, 12)]
    d.polygon(rot(outline, ox, oy), fill=(120, 60, 70))
    d.polygon(rot(body, ox, oy), fill=(96, 150, 226))
    d.polygon(rot(tip, ox, oy), fill=(250, 160, 170))
    d.polygon(rot([(-4, -9), (0, -9), (0, 9), (-4, 9)], ox, oy), fill=PAPER)


def icon_floppy(d, im):
    d.polygon([(0, 0), (52, 0), (63, 11), (63, 63), (0, 63)], fill=BLUE_D)
    d.polygon([(4, 4), (50, 4), (59, 13), (59, 59), (4, 59)], fill=BLUE)
    d.rectangle(box(4, 1, 11, 6), fill=(214, 222, 234))
    d.rectangle(box(8, 2, 10, 5), fill=BLUE_D)
    d.rectangle(box(3, 9, 13, 15), fill=PAPER)
    d.rectangle(box(5, 11, 11, 12), fill=(176, 198, 228))


def chip(colour, dark, letter):
    def draw(d, im):
        d.rounded_rectangle((0, 0, 63, 63), radius=14, fill=dark)
        d.rounded_rectangle((4, 4, 59, 59), radius=10, fill=colour)
        glyph(d, letter, 32, 33, 44, PAPER)
    return draw


def icon_link(d, im):
    def ring(p, q, cut=None):
        layer = Image.new("L", (64, 64), 0)
        ld = ImageDraw.Draw(layer)
        for w, v in ((24, 255), (9, 0)):
            ld.line((p, q), fill=v, width=w)
            for cx, cy in (p, q):
                ld.ellipse((cx - w / 2, cy - w / 2, cx + w / 2, cy + w / 2), fill=v)
        return layer
    a = ring((13, 51), (29, 35))
    b = ring((35, 29), (51, 13))
    # Interlock: the first ring passes over the second at its upper end.
    over = Image.new("L", (64, 64), 0)
    ImageDraw.Draw(over).polygon([(22, 30), (34, 42), (46, 30), (34, 18)], fill=255)
    b_cut = ImageChops.subtract(b, ImageChops.multiply(a.filter(ImageFilter.MaxFilter(5)), over))
    im.paste(Image.new("RGBA", (64, 64), BLUE_D + (255,)), (0, 0), a)
    im.paste(Image.new("RGBA", (64, 64), BLUE_D + (255,)), (0, 0), b_cut)
    a_in = a.filter(ImageFilter.MinFilter(5))
    b_in = b_cut.filter(ImageFilter.MinFilter(5))
    im.paste(Image.new("RGBA", (64, 64), BLUE + (255,)), (0, 0), a_in)
    im.paste(Image.new("RGBA", (64, 64), BLUE + (255,)), (0, 0), b_in)


def icon_palette(d, im):
    shape = Image.new("L", (64, 64), 0)
    sd = ImageDraw.Draw(shape)
    sd.ellipse((1, 4, 63, 60), fill=255)
    sd.ellipse((30, 38, 46, 54), fill=0)
    sd.polygon([(40, 44), (64, 40), (64, 64), (44, 64)], fill=0)
    im.paste(Image.new("RGBA", (64, 64), (176, 128, 70, 255)), (0, 0), shape)
    im.paste(Image.new("RGBA", (64, 64), (250, 232, 196, 255)), (0, 0),
             shape.filter(ImageFilter.MinFilter(9)))
    for (cx, cy), colour in (((16, 22), RED), ((28, 14), ORANGE), ((42, 15), GREEN),
                             ((51, 27), BLUE), ((15, 38), PURPLE)):
        d.ellipse((cx - 6, cy - 6, cx + 6, cy + 6), fill=colour)


def icon_about(d, im):
    # The program's own 16-pixel mark, drawn for that size.
    im.alpha_composite(mark(16).resize((64, 64), Image.NEAREST))


def icon_unit_manager(d, im):
    # A small grid of units with a ruler laid across it.
    d.rectangle(box(0, 0, 13, 12), fill=SLATE)
    d.rectangle(box(1, 1, 12, 11), fill=PAPER)
    d.rectangle(box(1, 1, 12, 4), fill=(176, 198, 228))
    for y in (6, 8):
        d.rectangle(box(1, y, 12, y + 1), fill=(200, 206, 216))
    d.rectangle(box(5, 1, 6, 11), fill=(200, 206, 216))
    d.rectangle(box(3, 10, 16, 16), fill=ORANGE_D)
    d.rectangle(box(4, 11, 15, 15), fill=ORANGE)
    for i, x in enumerate(range(6, 15, 2)):
        d.rectangle(box(x, 11, x + 1, 11 + (2 if i % 2 == 0 else 1)), fill=ORANGE_D)


def icon_refresh(d, im):
    # An arrow round a circle, clockwise: fetched again.
    d.arc((6, 6, 58, 58), start=40, end=315, fill=GREEN_D, width=11)
    d.arc((8, 8, 56, 56), start=42, end=313, fill=GREEN, width=6)
    end = math.radians(315)
    ex, ey = 32 + 26 * math.cos(end), 32 + 26 * math.sin(end)
    vx, vy = -math.sin(end), math.cos(end)
    nx, ny = -vy, vx
    head = [(ex + vx * 12, ey + vy * 12), (ex - vx * 3 + nx * 13, ey - vy * 3 + ny * 13),
            (ex - vx * 3 - nx * 13, ey - vy * 3 - ny * 13)]
    d.polygon(head, fill=GREEN_D)


def icon_clock(d, im):
    # A clock whose rim turns back into an arrow: going back to what was done.
    d.ellipse((4, 4, 60, 60), fill=BLUE_D)
    d.ellipse((10, 10, 54, 54), fill=PAPER)
    d.pieslice((-8, -8, 72, 72), start=185, end=245, fill=(0, 0, 0, 0))
    d.polygon([(0, 26), (18, 26), (9, 40)], fill=BLUE_D)
    d.rectangle(box(7, 4, 9, 9), fill=BLUE_D)
    d.rectangle(box(7, 8, 12, 10), fill=BLUE_D)


MENU_ICONS = [
    ("options", icon_gear),
    ("unitmanager", icon_unit_manager),
    ("calculator", icon_calculator),
    ("exit", icon_power),
    ("about", icon_about),
    ("open", icon_window),
    ("help", icon_help),
    ("general", icon_sliders),
    ("copy", icon_copy),
    ("clear", icon_eraser),
    ("store", icon_floppy),
    ("memory_a", chip(BLUE, BLUE_D, "A")),
    ("memory_b", chip(GREEN, GREEN_D, "B")),
    ("memory_c", chip(ORANGE, ORANGE_D, "C")),
    ("memory_d", chip(PURPLE, PURPLE_D, "D")),
    ("link", icon_link),
    ("skin", icon_palette),
    ("info", icon_info),
    ("refresh", icon_refresh),
    ("history", icon_clock),
]


def make_menu_icons(written):
    icons = {}
    for name, draw in MENU_ICONS:
        im = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        draw(d, im)
        small = im.resize((16, 16), Image.BOX)
        icons[name] = small
        written.append(save_png(small, "menu/%s.png" % name))
        # Two drawing units a pixel: the edges still fall on whole pixels.
        written.append(save_png(im.resize((32, 32), Image.BOX), at_scale("menu/%s.png" % name, 2)))
    return icons



# --------------------------------------------------------------------------------------------
# Resource list


def write_qrc(written):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    for rel in sorted(written):
        lines.append("    <file>%s</file>" % rel)
    lines += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(HERE, "assets.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


# --------------------------------------------------------------------------------------------
# Preview: mock-ups of the windows and a contact sheet, to judge the pictures in place.

UI_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CAPTIONS = ["长度", "面积", "体积", "温度", "质量", "力", "压强", "功能热", "功率", "速度",
            "密度", "角度", "时间", "数据存储", "电流", "频率", "照度", "粘度", "流量", "扭矩",
            "自定义1", "自定义2", "自定义3", "自定义4", "自定义5", "自定义6", "自定义7",
            "自定义8", "自定义9", "自定义10", "自定义11", "自定义12"]


def ui_font(px):
    return ImageFont.truetype(UI_FONT, px, index=2)


def rounded_window(img, desk):
    """The window cut by its 15 x 15 corner ellipse, on a desktop colour."""
    w, h = img.size
    k = 4
    m = Image.new("L", (w * k, h * k), 0)
    ImageDraw.Draw(m).rounded_rectangle((0, 0, w * k - 1, h * k - 1), radius=7.5 * k, fill=255)
    m = m.resize((w, h), Image.BOX)
    return Image.composite(img, Image.new("RGB", (w, h), desk), m)


def mock_main(style):
    skin = Image.open(os.path.join(HERE, "skins/skin%d.jpg" % style)).convert("RGB")
    win = skin.crop((0, 0, 946, 493))
    d = ImageDraw.Draw(win)
    f = ui_font(12)
    d.text((16, 5), "Varnomel v3.2 最终版", font=f, fill=(255, 255, 255))
    for b, text in ((1, "设置"), (2, "帮助")):
        sw = Image.open(os.path.join(HERE, "skins/skin%d_button%d.png" % (style, b)))
        x, y, _, _ = BUTTON_BOXES[b]
        win.paste(sw, (x, y))
        d.text((x + 12, y + 5), text, font=f, fill=(255, 255, 255))
    d.text((224, 29), "欢迎使用 Varnomel 单位换算器", font=f, fill=(255, 255, 255))
    d.rectangle((24, 56, 24 + 760 - 1, 56 + 384 - 1), fill=PANEL_GREY)
    for i in range(6):
        y = 80 + i * 34
        d.text((48, y), "单位 %d" % (i + 1), font=f, fill=(0, 0, 0))
        d.rectangle((130, y - 2, 300, y + 18), fill=(255, 255, 255), outline=(160, 160, 160))
    cat = Image.open(os.path.join(HERE, "buttons/category.png"))
    for n in range(32):
        x = 784 if n < 16 else 856
        y = 56 + (n % 16) * 24
        win.paste(cat, (x, y), cat)
        t = CAPTIONS[n]
        l, tt, r, bb = d.textbbox((0, 0), t, font=f)
        d.text((x + 36 - (l + r) / 2, y + 12 - (tt + bb) / 2 - 1), t, font=f, fill=(20, 30, 50))
    for name, x in (("minimise", 863), ("close", 890)):
        win.paste(Image.open(os.path.join(HERE, "buttons/%s_normal.png" % name)), (x, 0))
    d.text((32, 452), "Varnomel 主页", font=f, fill=(255, 255, 255))
    d.text((361, 452), "Varnomel 3.2 — 32 类单位，即时换算", font=f, fill=(255, 255, 255))
    return rounded_window(win, (58, 64, 72))


def mock_secondary(style, size, title, panel, close_x):
    skin = Image.open(os.path.join(HERE, "skins/skin%d.jpg" % style)).convert("RGB")
    w, h = size
    win = skin.crop((0, 0, w, h))
    d = ImageDraw.Draw(win)
    d.text((20, 5), title, font=ui_font(12), fill=(255, 255, 255))
    d.rectangle(panel, fill=PANEL_GREY)
    win.paste(Image.open(os.path.join(HERE, "buttons/close_normal.png")), (close_x, 0))
    return rounded_window(win, DESK)


DESK = (58, 64, 72)


def enlarged(im, z):
    return im.resize((im.width * z, im.height * z), Image.NEAREST)


def paste_any(dst, im, xy):
    if im.mode == "RGBA":
        dst.paste(im, xy, im)
    else:
        dst.paste(im.convert("RGB"), xy)


def overview(icons):
    """The main window, the three skins as the options dialog previews them, and every small
    picture at 1x and 3x on the menus' light colours."""
    f = ui_font(13)
    ov = Image.new("RGB", (1000, 1010), DESK)
    d = ImageDraw.Draw(ov)
    ov.paste(mock_main(1), (27, 16))
    y = 526
    for i, name in enumerate(("蓝幽魅影", "绿水青山", "Vista")):
        thumb = Image.open(os.path.join(HERE, "skins/skin%d_preview@2x.jpg" % (i + 1)))
        ov.paste(thumb, (27 + i * 321, y))
        d.text((27 + i * 321, y + 222), name, font=f, fill=(230, 234, 240))
    y = 790
    d.rectangle((0, y, 1000, 1010), fill=(249, 248, 247))
    x = 27
    for state in CAPTION_STATES:
        mn = Image.open(os.path.join(HERE, "buttons/minimise_%s.png" % state))
        cl = Image.open(os.path.join(HERE, "buttons/close_%s.png" % state))
        paste_any(ov, enlarged(mn, 3), (x, y + 14))
        paste_any(ov, enlarged(cl, 3), (x + 81, y + 14))
        paste_any(ov, mn, (x, y + 74))
        paste_any(ov, cl, (x + 27, y + 74))
        d.text((x, y + 96), state, font=f, fill=(60, 60, 60))
        x += 222
    cat = Image.open(os.path.join(HERE, "buttons/category.png"))
    paste_any(ov, enlarged(cat, 2), (x, y + 14))
    paste_any(ov, cat, (x, y + 74))
    y = 922
    x = 27
    for name, im in icons.items():
        ov.paste(Image.new("RGB", (48, 48), (227, 239, 255)), (x, y))
        paste_any(ov, enlarged(im, 3), (x, y))
        paste_any(ov, im, (x + 16, y + 56))
        x += 53
    return ov


def preview(out_dir, icons, marks):
    os.makedirs(out_dir, exist_ok=True)
    for style in (1, 2, 3):
        mock_main(style).save(os.path.join(out_dir, "main-skin%d.png" % style))
    overview(icons).save(os.path.join(out_dir, "assets-preview.png"))

    # The smaller windows show only the top left of the skin.
    about = mock_secondary(1, (379, 227), "关于", (16, 24, 359, 207), 320)
    about.paste(Image.open(os.path.join(HERE, "about/logo.jpg")), (24, 48))
    ImageDraw.Draw(about).text((128, 44), "Varnomel\n\nVersion:3.2 Final", font=ui_font(12),
                               fill=(0, 0, 0))
    windows = [mock_secondary(1, (302, 454), "Options", (16, 24, 287, 439), 243), about,
               mock_secondary(2, (648, 278), "即时计算器", (19, 25, 626, 239), 584)]
    sheet = Image.new("RGB", (1380, 474), DESK)
    x = 10
    for im in windows:
        sheet.paste(im, (x, 10))
        x += im.width + 10
    sheet.save(os.path.join(out_dir, "secondary.png"))

    # Contact sheet of the marks and the About logo.
    cs = Image.new("RGB", (1100, 300), (249, 248, 247))
    x = 10
    for size in (16, 24, 32, 48, 64, 128, 256):
        paste_any(cs, marks[size], (x, 10))
        x += size + 12
    logo = Image.open(os.path.join(HERE, "about/logo.jpg"))
    cs.paste(logo, (x, 10))
    cs.paste(enlarged(logo, 4), (x + 60, 10))
    x += 260
    for size in (16, 32):
        paste_any(cs, enlarged(marks[size], 8 if size == 16 else 4), (x, 10))
        x += 138
    cs.save(os.path.join(out_dir, "marks.png"))


# --------------------------------------------------------------------------------------------


def main(argv):
    written = []
    make_skins(written)
    make_caption_buttons(written)
    marks = make_icons(written)
    icons = make_menu_icons(written)
    write_qrc(written)
    if argv == ["--docs"]:
        docs = os.path.join(HERE, os.pardir, "docs")
        os.makedirs(docs, exist_ok=True)
        overview(icons).save(os.path.join(docs, "assets-preview.png"), optimize=True)
    elif len(argv) == 2 and argv[0] == "--preview":
        preview(argv[1], icons, marks)
    elif argv:
        sys.exit("usage: make_assets.py [--docs | --preview DIR]")


if __name__ == "__main__":
    main(sys.argv[1:])
