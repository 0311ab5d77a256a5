#!/usr/bin/python3
"""Draws the game's icon (the monkey of the first card on a green disc) into assets/desktop/ at the
sizes a desktop asks for, with the colour emoji font of Debian's fonts-noto-color-emoji and Pillow.
The PNG files are committed; run this again only to change the icon."""
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def icon(size):
    big = 256
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, big - 4, big - 4), fill=(60, 110, 40, 255))
    d.ellipse((16, 16, big - 16, big - 16), fill=(124, 182, 72, 255))
    glyph = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    ImageDraw.Draw(glyph).text((0, 0), "\U0001F412", font=ImageFont.truetype(FONT, 109), embedded_color=True)
    glyph = glyph.crop(glyph.getbbox()).resize((170, 170), Image.LANCZOS)
    img.alpha_composite(glyph, ((big - 170) // 2, (big - 170) // 2 + 4))
    return img.resize((size, size), Image.LANCZOS)


for size in (64, 128, 256):
    path = os.path.join(ROOT, "assets", "desktop", f"critterlanes-{size}.png")
    icon(size).save(path)
    print("wrote", path)
