#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the C++ sources are laid out as .clang-format says, with Debian's clang-format-14
# (the version pins the layout: another version may lay the same code out otherwise). Prints each
# file that is not, with the command that fixes it, and fails.
# Usage: tools/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || { echo "format-check.sh: $format is missing (tools/deps.sh test)" >&2; exit 1; }

# The sources of the checkout, new ones not yet added among them.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

# One run for all: each departure is reported as "FILE:LINE:COLUMN: error: ...".
status=0
report=$("$format" --dry-run -Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [[ $status -ne 0 && ${#unformatted[@]} -eq 0 ]]; then
    echo "$report" >&2
    exit "$status"
fi
if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "Not laid out as .clang-format says (fix with: $format -i FILE...):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "clang-format: ${#files[@]} files laid out as .clang-format says"
