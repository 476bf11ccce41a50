#!/usr/bin/env python3
"""Writes the eleven text tables of data/Template/ from the rows below and the translations in texts/.

Run from anywhere: python3 tools/texttables/make_tables.py. The output is deterministic.

On-disk form, as TemplateService reads it: UTF-8, lines ended by CR LF, three header lines (column
names, column types, what each column holds), one row per line, columns split by "|", list elements by ",".
The loader drops the text's last character, so every table ends with an empty line (CR LF CR LF):
the drop takes the final LF and leaves a lone CR line, which is skipped, and the last row keeps no CR.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "Template"
TEXTS = pathlib.Path(__file__).resolve().parent / "texts"

# The translation table's columns, in file order, with the language each one holds.
LANGUAGE_COLUMNS = [
    ("en", "English"), ("cn", "Chinese"), ("pt", "Portuguese"), ("fr", "French"), ("de", "German"),
    ("ru", "Russian"), ("sp", "Spanish"), ("jp", "Japanese"), ("tc", "ChineseTraditional"),
    ("ko", "Korean"), ("rm", "Romansh"), ("ind", "Indonesian"), ("ms", "Malay"), ("pl", "Polish"),
    ("it", "Italian"), ("sv", "Swedish"), ("th", "Thai"), ("tr", "Turkish"), ("vi", "Vietnamese"),
    ("nl", "Dutch"), ("fi", "Finnish"), ("da", "Danish"), ("el", "Greek"), ("no", "Norwegian"),
    ("hi", "Hindi"),
]

COIN, THEME_BACKGROUND, THEME_PHOTOFRAME, HINT, PREVIEW, THEME_EFX, COLLECTION = 1, 2, 3, 4, 5, 6, 7
LIGHT, DARK = 0, 1
THEME_PRICE = 500

# Board backgrounds: id = the number of the sprite "img_bg_{id}". (name, colour scheme, level index
# whose start hands it out or -1).
BOARDS = [
    ("Classic", LIGHT, -1), ("Sky", LIGHT, 9), ("Mint", LIGHT, -1), ("Night", DARK, -1),
    ("Peach", LIGHT, -1), ("Lavender", LIGHT, -1), ("Sand", LIGHT, -1), ("Forest", DARK, -1),
    ("Ocean", DARK, -1), ("Sunset", LIGHT, 19), ("Blossom", LIGHT, -1), ("Autumn", LIGHT, -1),
    ("Snow", LIGHT, -1), ("Desert", LIGHT, -1), ("Aurora", DARK, 39), ("Rose", LIGHT, -1),
    ("Lemon", LIGHT, -1), ("Starry Night", DARK, 59), ("Meadow", LIGHT, -1), ("Coral", LIGHT, -1),
    ("Midnight", DARK, 99), ("Cloud", LIGHT, -1), ("Jade", LIGHT, -1), ("Deep Sea", DARK, 149),
]

# Photo frames: id = the number of the sprite "img_frame_{id}" (there is no frame 21). (id, name,
# casts a shadow, level index or -1).
FRAMES = [
    (0, "Classic", True, -1), (1, "Oak", True, 4), (2, "Walnut", True, -1), (3, "Gold", True, 14),
    (4, "Silver", True, -1), (5, "Marble", True, 29), (6, "Bamboo", True, -1), (7, "Lace", False, -1),
    (8, "Ivy", False, -1), (9, "Seashell", True, -1), (10, "Crystal", False, 49),
    (11, "Baroque", True, -1), (12, "Pearl", True, 79), (13, "Bronze", True, -1),
    (14, "Ribbon", False, -1), (15, "Flowers", False, -1), (16, "Candy", True, -1),
    (17, "Stone", True, -1), (18, "Ice", False, -1), (19, "Copper", True, -1),
    (20, "Vintage", True, -1), (22, "Stars", True, 119), (23, "Hearts", True, -1),
]

# Tile-fix effects: id = the number of the particle effect "fx_pexmo_pieces_{id}". Effects are never
# level rewards.
EFFECTS = [
    "Sparkle", "Stars", "Hearts", "Bubbles", "Petals", "Confetti", "Snowflakes", "Leaves",
    "Fireworks", "Glitter", "Rainbow", "Flames", "Raindrops", "Butterflies", "Feathers",
    "Music Notes", "Gems", "Coins", "Clovers", "Lightning", "Smoke", "Moons", "Sunbeams", "Magic",
]

# Collections: id = position; the picture is the sprite "img_collection_{id}".
COLLECTIONS = [
    "Lighthouse", "Hot Air Balloon", "Teapot", "Old Camera", "Music Box", "Compass", "Paper Crane",
    "Snow Globe", "Pocket Watch", "Kite", "Sailboat", "Windmill", "Treasure Chest", "Telescope",
    "Lantern", "Globe", "Carousel", "Violin", "Rocking Horse", "Hourglass",
]

# Daily login prizes, day 1 to 7, then the eighth every following day: (item type, count).
DAILY_REWARDS = [
    (COIN, 50), (HINT, 1), (COIN, 100), (HINT, 2), (COIN, 150), (HINT, 3), (COIN, 300), (COIN, 100),
]

# Achievements: the type's name and its level thresholds (levels completed; coins held).
ACHIEVEMENTS = [
    ("Complete", [10, 50, 100, 500, 1000], "levels completed"),
    ("RichMan", [1000, 5000, 10000, 50000, 100000], "coins held"),
]

# Items, keyed by their GEnum.ItemType value: (name, note, icon sprite, text key).
ITEMS = [
    (COIN, "Coin", "the currency", "bg_coin", "reward_coin"),
    (THEME_BACKGROUND, "Theme_Background", "a board background", "ic_background", "theme_Background_tab"),
    (THEME_PHOTOFRAME, "Theme_PhotoFrame", "a photo frame", "ic_background", "theme_photo_frame_tab"),
    (HINT, "Hint", "puts one tile in its place", "ic_hint", "common_hint"),
    (PREVIEW, "Preview", "shows the whole picture", "ic_view_on", "item_name_preview"),
    (THEME_EFX, "Theme_Efx", "a tile-fix effect", "ic_background", "theme_Background_eff"),
    (COLLECTION, "Collection", "a picture for the album", "img_collection_box", "collection_title"),
]

# What coins buy: (id, name, note, item type, icon, price in coins, first level index, text key).
AWARDS = [
    ("hint", "Hint", "one hint on the game screen", HINT, "ic_hint", 100, 0, "common_hint"),
    ("preview", "Preview", "the preview of one level", PREVIEW, "ic_view_on", 100, 0, "item_name_preview"),
    ("theme_photoframe", "Photo frame", "a random frame not owned yet", THEME_PHOTOFRAME, "ic_background",
     THEME_PRICE, 0, "theme_photo_frame_tab"),
    ("theme_background", "Background", "a random board not owned yet", THEME_BACKGROUND, "ic_background",
     THEME_PRICE, 0, "theme_Background_tab"),
    ("theme_efx", "Effect", "a random effect not owned yet", THEME_EFX, "ic_background", THEME_PRICE, 0,
     "theme_Background_eff"),
    ("side_continue", "More moves", "refills the moves of a special level", 0, "ic_white_cycle", 500, 0,
     "side_more_heart"),
]

# Analytics events: name -> (table, necessary, Adjust token, note). "ad" rows go to the ad-analytic
# table, the rest to the analytic table. The tokens are the events of the Adjust dashboard.
AD, GAME = "ad", "game"
ANALYTICS = {
    "Total_Ads_Revenue_m": (AD, True, "llqyck", "ad revenue, m threshold"),
    "Total_Ads_Revenue_n": (AD, True, "qifpuw", "ad revenue, n threshold"),
    "Ad_total_interstitial_show": (AD, True, "k3843w", "an interstitial was shown"),
    "Ad_rewarded_video_click": (AD, True, "", "a rewarded-video button was pressed"),
    "Ad_rewarded_video_show": (AD, True, "rfc048", "a rewarded video started"),
    "Ad_rewarded_video_showing": (AD, False, "", "a rewarded video is playing"),
    "Ad_rewarded_video_end": (AD, True, "0sma2s", "a rewarded video ended with its reward"),
    "Ad_hint_click": (AD, False, "", "hint video pressed"),
    "Ad_coin_show": (AD, False, "", "stage-reward video offered"),
    "Ad_endgift_show": (AD, False, "", "gift-box video offered"),
    "Ad_theme_show": (AD, False, "", "theme video offered"),
    "Ad_firstwin_show": (AD, False, "", "first-win video offered"),
    "Ad_coin_click": (AD, False, "", "stage-reward video pressed"),
    "Ad_theme_click": (AD, False, "", "theme video pressed"),
    "Ad_firstwin_click": (AD, False, "", "first-win video pressed"),
    "Ad_endgift_click": (AD, False, "", "gift-box video pressed"),
    "Ad_watermark_show": (AD, False, "", "watermark video offered"),
    "Ad_watermark_click": (AD, False, "", "watermark video pressed"),
    "Ad_branch_show": (AD, False, "", "continue video offered"),
    "Ad_branch_click": (AD, False, "", "continue video pressed"),
    "special_levelend_rv_show": (AD, False, "", "special-level reward video offered"),
    "special_levelend_rv_click": (AD, False, "", "special-level reward video pressed"),
    "Total_Ads_Revenue_001": (AD, True, "1yxm13", "ad revenue, every 0.01"),
    "Ad_Impression_Revenue": (AD, True, "ftt6ol", "revenue of one ad impression"),
    "AdLTV_OneDay_Top10Percent": (AD, True, "0zn3x0", "first-day ad value in the top 10 percent"),
    "AdLTV_OneDay_Top20Percent": (AD, True, "sd9d2v", "first-day ad value in the top 20 percent"),
    "AdLTV_OneDay_Top30Percent": (AD, True, "bothd0", "first-day ad value in the top 30 percent"),
    "AdLTV_OneDay_Top40Percent": (AD, True, "7bd9g2", "first-day ad value in the top 40 percent"),
    "AdLTV_OneDay_Top50Percent": (AD, True, "ldsun7", "first-day ad value in the top 50 percent"),
    "AdLTV_OneDay_Top60Percent": (AD, True, "axmknu", "first-day ad value in the top 60 percent"),
    "show_sdk_consent_privacy": (AD, False, "", "consent dialog: privacy page shown"),
    "show_sdk_consent_option": (AD, False, "", "consent dialog: options page shown"),
    "click_sdk_consent_save_accept": (AD, False, "", "consent options saved, accepted"),
    "click_sdk_consent_save_reject": (AD, False, "", "consent options saved, rejected"),
    "click_sdk_consent_accept": (AD, False, "", "consent accepted"),
    "click_sdk_consent_more": (AD, False, "", "consent: more options"),
    "consent_gdpr_yes": (AD, True, "", "player is subject to GDPR"),
    "consent_gdpr_no": (AD, True, "", "player is not subject to GDPR"),
    "ATT_start": (AD, False, "", "tracking request shown"),
    "ATT_authorized": (AD, False, "", "tracking allowed"),
    "ATT_denied": (AD, False, "", "tracking denied"),
    "idfa_user": (AD, False, "", "advertising id available"),
    "Nonidfa_user": (AD, False, "", "no advertising id"),
    "Ad_open_request": (AD, False, "", "app-open ad requested"),
    "Ad_open_show": (AD, True, "e54x59", "app-open ad shown"),
    "Ad_open_showing": (AD, False, "", "app-open ad on screen"),
    "Ad_Open_restricted": (AD, False, "", "app-open ad not shown, with the reason"),
    "stage_end_": (GAME, False, "", "prefix of the level milestones"),
}
_milestoneTokens = iter([
    "ybv7zx", "ok50ll", "23ydes", "278v65", "tzl8rt", "fkbh2d", "je5sgz", "uwp731", "g02vdh", "muaptt",
    "on8j1d", "bpagxi", "ra4uze", "eyx0gs", "pdqxry", "aka90a", "lbc7rd", "ewio4u", "u9tahe", "ttp08k",
    "j0ewu1", "9u5xwq", "jeqqa3", "xnizwk", "g3awm3", "av8bpp", "wtflhb",
])
for _n in list(range(1, 16)) + [20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 200]:
    ANALYTICS[f"stage_end_{_n}"] = (GAME, _n <= 5, next(_milestoneTokens), f"level {_n} completed")
ANALYTICS.update({
    "first_install": (GAME, True, "gavjsg", "first launch after install"),
    "app_startup": (GAME, True, "", "app started"),
    "stage_start": (GAME, True, "", "level started"),
    "stage_end": (GAME, True, "", "level completed"),
    "stage_end_suc_next_cli": (GAME, False, "", "next pressed after a level"),
    "level_list_button": (GAME, False, "", "level list opened"),
    "hint_use": (GAME, True, "", "hint used"),
    "hint_get_rv_cli": (GAME, False, "", "hint earned by video"),
    "hint_get_coins_cli": (GAME, False, "", "hint bought with coins"),
    "daily_first_win_show": (GAME, False, "", "first-win box shown"),
    "daily_first_win_rv_cli": (GAME, False, "", "first-win box video pressed"),
    "daily_first_win_notnow": (GAME, False, "", "first-win box declined"),
    "theme_get_by_coins": (GAME, False, "", "theme bought with coins"),
    "theme_coins_get_rv_cli": (GAME, False, "", "theme coins earned by video"),
    "daily_login_show": (GAME, False, "", "daily reward shown"),
    "rate_us_cil": (GAME, False, "", "rating submitted"),
    "rate_us_show": (GAME, False, "", "rate popup shown"),
    "rate_us_show_5star_cli": (GAME, False, "", "five stars given"),
    "daily_login_claim": (GAME, True, "", "daily reward claimed"),
    "newuser_award_claim": (GAME, False, "", "new-player award claimed"),
    "stage_end_gift_show": (GAME, False, "", "gift box shown"),
    "stage_end_gift_rv_cli": (GAME, False, "", "gift box video pressed"),
    "Notification_granted": (GAME, False, "", "notifications allowed"),
    "Notification_rejected": (GAME, False, "", "notifications refused"),
    "Notification_click": (GAME, False, "", "push message opened"),
    "Debug_SaveTexture_Err": (GAME, False, "", "a picture could not be saved"),
    "stage_end_lose": (GAME, False, "", "special level lost"),
    "step_add_rv_cli": (GAME, False, "", "moves added by video"),
    "splv_skip_rv_cli": (GAME, False, "", "special level skipped by video"),
    "step_add_use": (GAME, False, "", "moves added"),
    "retry_add_use": (GAME, False, "", "special level retried"),
    "collection_get": (GAME, True, "", "collection unlocked"),
    "special_levelend_rv_claim": (GAME, False, "", "special-level reward claimed"),
})


def Fail(message):
    sys.exit(f"make_tables: {message}")


def WriteTable(name, columns, rows):
    """columns: (name, type, description) per column, written as the three header lines."""
    for row in rows:
        if len(row) != len(columns):
            Fail(f"{name}: row {row[0]} has {len(row)} columns, not {len(columns)}")
        for cell in row:
            if any(c in cell for c in "|\r\n"):
                Fail(f"{name}: row {row[0]} holds '|' or a line break: {cell!r}")
    headers = ["|".join(c[i] for c in columns) for i in range(3)]
    lines = headers + ["|".join(r) for r in rows]
    (OUT / f"{name}.txt").write_bytes(("\r\n".join(lines) + "\r\n\r\n").encode("utf-8"))


def Bool(value):
    return "True" if value else "False"


SKIN_COLUMNS = [
    ("id", "int", "skin id"), ("IsDefault", "bool", "owned from the start"),
    ("GotByCompleteLevelId", "int", "0-based level index whose start hands it out; -1 none"),
    ("SkinName", "string", "name"), ("AssetName", "string", "full sprite"),
    ("ThumbnailAssetName", "string", "thumbnail sprite"), ("Index", "int", "display order"),
    ("LanguageKey", "string", "name text key"), ("CoinPrice", "int", "price when bought"),
]


def SkinRows(entries, prefix, thumbnailPrefix, assetPrefix, withShadow=False, withColor=False):
    rows = []
    for index, e in enumerate(entries):
        skinId, name, levelId = e["id"], e["name"], e["level"]
        buyable = skinId != 0 and levelId == -1
        row = [str(skinId), Bool(skinId == 0), str(levelId), name, f"{assetPrefix}{skinId}",
               f"{thumbnailPrefix}{skinId}", str(index), f"{prefix}{skinId}",
               str(THEME_PRICE if buyable else 0)]
        if withShadow:
            row.append(Bool(e["shadow"]))
        row.append("True")
        if withColor:
            row.append(str(e["color"]))
        rows.append(row)
    return rows


def ReadTexts():
    texts = {}
    for column, _ in LANGUAGE_COLUMNS:
        path = TEXTS / f"{column}.txt"
        entries = {}
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            key, sep, text = line.partition("\t")
            if not sep or not text.strip():
                Fail(f"{path.name}:{number}: expected 'key<TAB>text'")
            if key in entries:
                Fail(f"{path.name}:{number}: {key} twice")
            entries[key] = text
        texts[column] = entries
    return texts


PLACEHOLDER = re.compile(r"\{\d+\}")


def CheckTexts(texts):
    keys = list(texts["en"])
    for column, entries in texts.items():
        if set(entries) != set(keys):
            missing = sorted(set(keys) - set(entries))
            extra = sorted(set(entries) - set(keys))
            Fail(f"{column}.txt: missing {missing}, not in en.txt {extra}")
        for key in keys:
            text = entries[key]
            if sorted(PLACEHOLDER.findall(text)) != sorted(PLACEHOLDER.findall(texts["en"][key])):
                Fail(f"{column}.txt: {key} has other placeholders than English")
            if re.findall(r"<[^>]*>", text) != re.findall(r"<[^>]*>", texts["en"][key]):
                Fail(f"{column}.txt: {key} has other tags than English")
            if re.search(r"\\(?![nt\\]|u[0-9a-fA-F]{4})", text):
                Fail(f"{column}.txt: {key} has an unknown escape")
            if "{" in PLACEHOLDER.sub("", text) or "}" in PLACEHOLDER.sub("", text):
                Fail(f"{column}.txt: {key} has a stray brace")
    return keys


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    texts = ReadTexts()
    keys = CheckTexts(texts)

    codeKeys = re.findall(r'inline constexpr const char\* (\w+) = "\w+";',
                          (ROOT / "core" / "GLanguageKey.h").read_text(encoding="utf-8"))
    missing = [k for k in codeKeys if k not in texts["en"]]
    if missing:
        Fail(f"keys of GLanguageKey without a text: {missing}")

    tableKeys = ([f"skin_bg_{i}" for i in range(len(BOARDS))] + [f"skin_frame_{f[0]}" for f in FRAMES]
                 + [f"skin_efx_{i}" for i in range(len(EFFECTS))]
                 + [f"daily_reward_item_day_{d}" for d in range(1, len(DAILY_REWARDS) + 1)]
                 + [i[4] for i in ITEMS] + [a[7] for a in AWARDS]
                 + [f"achievement_{n.lower()}_{part}" for n, _, _ in ACHIEVEMENTS
                    for part in ("section_title", "content")]
                 + [f"achievement_{n.lower()}_{lv}_title" for n, levels, _ in ACHIEVEMENTS
                    for lv in range(1, len(levels) + 1)])
    missing = [k for k in tableKeys if k not in texts["en"]]
    if missing:
        Fail(f"keys named by the tables without a text: {missing}")

    WriteTable("AchievementTemplate",
               [("id", "string", "achievement type"), ("level", "float[]", "ascending level thresholds"),
                ("note", "string", "what is counted")],
               [[name, ",".join(str(t) for t in levels), note] for name, levels, note in ACHIEVEMENTS])

    eventNames = re.findall(r'inline constexpr const char\* (\w+) = "\w+";',
                            (ROOT / "ads" / "GAnalyticKey.h").read_text(encoding="utf-8"))
    if set(eventNames) != set(ANALYTICS):
        Fail(f"analytics rows differ from GAnalyticKey: {sorted(set(eventNames) ^ set(ANALYTICS))}")
    for table, kind in (("AdanalyticTemplate", AD), ("AnalyticTemplate", GAME)):
        rows = [[name, "", token, Bool(necessary), note]
                for name in eventNames
                for (k, necessary, token, note) in [ANALYTICS[name]] if k == kind]
        WriteTable(table,
                   [("id", "string", "event name"), ("iOSWord", "string", "iOS token"),
                    ("AndroidWord", "string", "Adjust token; empty: not sent to Adjust"),
                    ("necessary", "bool", "on the test checklist"), ("note", "string", "meaning")],
                   rows)

    WriteTable("AwardTemplate",
               [("id", "string", "award"), ("name", "string", "name"), ("note", "string", "note"),
                ("itemType", "int", "GEnum.ItemType"), ("itemIcon", "string", "icon sprite"),
                ("diamondPrice", "int", "price in coins"), ("unlockStage", "int", "first level index"),
                ("text", "string", "name text key")],
               [[a, n, note, str(t), icon, str(price), str(stage), key]
                for a, n, note, t, icon, price, stage, key in AWARDS])

    boards = [{"id": i, "name": n, "color": c, "level": lv} for i, (n, c, lv) in enumerate(BOARDS)]
    WriteTable("BoardskinTemplate",
               SKIN_COLUMNS + [("IsAvailable", "bool", "listed"),
                               ("GameColorType", "int", "texts over it: 0 light scheme, 1 dark")],
               SkinRows(boards, "skin_bg_", "img_bg_thumbnail_", "img_bg_", withColor=True))

    WriteTable("CollectionTemplate",
               [("id", "int", "collection number, 0 to count - 1"), ("name", "string", "name"),
                ("img_name", "string", "picture sprite")],
               [[str(i), n, f"img_collection_{i}"] for i, n in enumerate(COLLECTIONS)])

    WriteTable("DailyrewardTemplate",
               [("id", "int", "row id"), ("DayCount", "int", "day of the streak; the last row repeats"),
                ("ItemType", "int", "GEnum.ItemType: 1 coin, 4 hint"), ("ItemParam", "string", "count"),
                ("DayDesLanguageKey", "string", "day label text key")],
               [[str(d), str(d), str(t), str(c), f"daily_reward_item_day_{d}"]
                for d, (t, c) in enumerate(DAILY_REWARDS, 1)])

    effects = [{"id": i, "name": n, "level": -1} for i, n in enumerate(EFFECTS)]
    WriteTable("EfxskinTemplate", SKIN_COLUMNS + [("IsAvailable", "bool", "listed")],
               SkinRows(effects, "skin_efx_", "img_efx_thumbnail_", "fx_pexmo_pieces_"))

    WriteTable("ItemTemplate",
               [("id", "int", "GEnum.ItemType"), ("name", "string", "name"), ("note", "string", "note"),
                ("icon", "string", "icon sprite"), ("text", "string", "name text key")],
               [[str(i), n, note, icon, key] for i, n, note, icon, key in ITEMS])

    WriteTable("LanguageTemplate",
               [("id", "string", "text key")] + [(c, "string", name) for c, name in LANGUAGE_COLUMNS],
               [[key] + [texts[c][key] for c, _ in LANGUAGE_COLUMNS] for key in keys])

    frames = [{"id": i, "name": n, "shadow": s, "level": lv} for i, n, s, lv in FRAMES]
    WriteTable("PhotoframeskinTemplate",
               SKIN_COLUMNS + [("HavaShadow", "bool", "the picture casts a shadow in the frame"),
                               ("IsAvailable", "bool", "listed")],
               SkinRows(frames, "skin_frame_", "img_frame_thumbnail_", "img_frame_", withShadow=True))


if __name__ == "__main__":
    main()
