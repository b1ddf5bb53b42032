#!/usr/bin/env bash
# The bash completion of tagmetry-report, run as bash runs it on Tab:
#   completion.sh COMPLETION_FILE TAGMETRY_REPORT
set -uo pipefail
completion=$1 program=$2
source "$completion" || exit 1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir -p "sub dir" old
touch a.ged B.GED c.Gedcom notes.txt out.xlsx out.ODS table.csv "sub dir/x.ged" gedcom

# What is typed (the last word is being completed) | the expected offers,
# separated by ";".
cases=(
  "tagmetry-report |B.GED;a.ged;c.Gedcom;old;sub dir"
  "tagmetry-report s|sub dir"
  "tagmetry-report sub\\ dir/|sub dir/x.ged"
  "tagmetry-report 'sub dir/|sub dir/x.ged"
  "tagmetry-report \"sub d|sub dir"
  "tagmetry-report --on-gap |abort;omit"
  "tagmetry-report --on-duplicate i|ignore"
  "tagmetry-report --format x|xls;xlsx"
  "tagmetry-report --standard 5.5.|5.5.1;5.5.5"
  "tagmetry-report --export |old;out.ODS;out.xlsx;sub dir"
  "tagmetry-report --links o|old;out.ODS;out.xlsx"
  "tagmetry-report --values |"
  "tagmetry-report --on-|--on-duplicate;--on-gap"
  "tagmetry-report --js|--json"
  "tagmetry-report --vers|--version"
  "tagmetry-report -- --|"
  "tagmetry-report --json a.ged --comp|--compare"
)
# COMP_WORDS as bash hands them over: split at spaces outside quotes and not
# escaped, quotes and backslashes kept; a trailing space starts an empty word.
split_words() {
  local line=$1 word="" quote="" ch i
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    ch=${line:i:1}
    if [[ -z $quote && $ch == "\\" ]]; then
      word+=${line:i:2}
      ((i++))
      continue
    fi
    if [[ -z $quote && $ch == " " ]]; then
      [[ -n $word ]] && COMP_WORDS+=("$word")
      word=""
      continue
    fi
    if [[ $ch == "'" || $ch == '"' ]]; then
      if [[ -z $quote ]]; then quote=$ch; elif [[ $quote == "$ch" ]]; then quote=""; fi
    fi
    word+=$ch
  done
  COMP_WORDS+=("$word")
}

failed=0
for c in "${cases[@]}"; do
  typed=${c%%|*} want=${c#*|}
  split_words "$typed"
  COMP_WORDS[0]=$program
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tagmetry_report
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd';')
  want=$(tr ';' '\n' <<<"$want" | sed '/^$/d' | LC_ALL=C sort | paste -sd';')
  if [[ $got != "$want" ]]; then
    echo "FAIL: '$typed' offered '$got', expected '$want'"
    failed=1
  fi
done

# Every option the program names is offered.
all=$(COMP_WORDS=("$program" --) COMP_CWORD=1; COMPREPLY=(); _tagmetry_report; printf '%s\n' "${COMPREPLY[@]}" | sort)
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qxF -- "$option" <<<"$all" || { echo "FAIL: $option is not offered"; failed=1; }
done
exit $failed
