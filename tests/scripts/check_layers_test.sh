#!/usr/bin/env bash
# scripts/check-layers over scratch trees of one file each: an include against the table fails and names the
# file, the line and the include; an include the table allows passes.
# Usage: check_layers_test.sh PATH_TO_CHECK_LAYERS
set -uo pipefail
check="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# file | include line (written on line 3 of the file) | pass or fail
cases=(
  'core/Util.cpp|#include "ui/MessageManager.h"|fail'
  'core/Util.cpp|#include "startup/MainEnter.h"|fail'
  'core/Util.cpp|#include "../online/NetPuzzleData.h"|fail'
  'core/Util.cpp|#include "../../outside.h"|fail'
  'platform/android/Helper.cpp|#include "core/Util.h"|fail'
  'engine/ui/Widget.cpp|#include "platform/android/JavaObject.h"|fail'
  'engine/ui/Widget.cpp|#include <SDL.h>|fail'
  'puzzle/Tile.cpp|#include "engine/backend/sdl/Renderer.h"|fail'
  'ads/AdManager.cpp|#include "startup/BrynManager.h"|fail'
  'shop/Shop.cpp|#include "core/Util.h"|fail'
  'core/Util.cpp|#include "core/GEnum.h"|pass'
  'core/Util.cpp|#include "GEnum.h"|pass'
  'core/Util.cpp|#include <vector>|pass'
  'puzzle/Tile.cpp|#include "ui/framework/Tarvik.h"|pass'
  'ui/MessageManager.cpp|#include "puzzle/PanelGame.h"|pass'
  'startup/MainEnter.cpp|#include "puzzle/LevelManager.h"|pass'
  'app/main.cpp|#include "engine/backend/sdl/WindowApp.h"|pass'
  'engine/backend/sdl/Renderer.cpp|#include <SDL.h>|pass'
  'tests/game/SomeTest.cpp|#include "engine/backend/headless/HeadlessApp.h"|pass'
  'tests/game/SomeTest.cpp|#include "../ui/UiFixture.h"|pass'
)

for c in "${cases[@]}"; do
  IFS='|' read -r file include want <<<"$c"
  tree="$scratch/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a scratch file\n\n%s\n' "$include" >"$tree/$file"
  out="$("$check" "$tree" 2>&1)"
  rc=$?
  if [ "$want" = pass ]; then
    if [ $rc -ne 0 ]; then
      echo "FAIL: $file with '$include' should pass; got rc $rc: $out"
      failures=$((failures + 1))
    fi
    continue
  fi
  expected="$file:3: $include"
  [ "$file" = shop/Shop.cpp ] && expected="$file: the folder of this file is not in the table"
  if [ $rc -eq 0 ]; then
    echo "FAIL: $file with '$include' should fail; it passed: $out"
    failures=$((failures + 1))
  elif [[ "$out" != *"$expected"* ]]; then
    echo "FAIL: $file with '$include': the output does not name '$expected': $out"
    failures=$((failures + 1))
  fi
done

# Several wrong includes are all reported, each with its own line, and the run still fails.
tree="$scratch/many"
mkdir -p "$tree/core" "$tree/engine"
printf '#include "core/A.h"\n#include "ads/AdManager.h"\n#include "core/B.h"\n#include "puzzle/Tile.h"\n' >"$tree/core/A.cpp"
printf '#include "core/A.h"\n' >"$tree/engine/E.cpp"
out="$("$check" "$tree" 2>&1)"
rc=$?
for want in 'core/A.cpp:2: #include "ads/AdManager.h"' 'core/A.cpp:4: #include "puzzle/Tile.h"' \
  'engine/E.cpp:1: #include "core/A.h"' '3 include(s) against the table'; do
  if [ $rc -eq 0 ] || [[ "$out" != *"$want"* ]]; then
    echo "FAIL: several wrong includes: '$want' missing (rc $rc): $out"
    failures=$((failures + 1))
  fi
done

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "check-layers: every scratch case behaved"
