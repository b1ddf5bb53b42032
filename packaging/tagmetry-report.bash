# bash completion for tagmetry-report: its options, their values, and files by
# their endings. The options are read from the program's own --help, so the
# completion knows every option the installed program has.

# Adds the files of the word being completed that end in one of the endings
# given (lower case; any letter case matches), and the folders.
_tagmetry_report_files() {
  local f lower e IFS=$'\n'
  for f in $(compgen -f -- "$cur"); do
    if [[ -d $f ]]; then
      COMPREPLY+=("$f")
      continue
    fi
    lower=${f,,}
    for e in "$@"; do
      if [[ $lower == *."$e" ]]; then
        COMPREPLY+=("$f")
        break
      fi
    done
  done
}

# The word being completed as the shell will read it: without the quote it
# begins with, or without its backslashes ("sub\ dir" is "sub dir").
_tagmetry_report_dequote() {
  local w=$1
  case $w in
    \'*) w=${w#\'}; w=${w%\'} ;;
    \"*) w=${w#\"}; w=${w%\"} ;;
    *) w=$(sed 's/\\\(.\)/\1/g' <<<"$w") ;;
  esac
  printf '%s' "$w"
}

_tagmetry_report() {
  local cur prev=${COMP_WORDS[COMP_CWORD-1]} i
  cur=$(_tagmetry_report_dequote "${COMP_WORDS[COMP_CWORD]}")
  COMPREPLY=()
  # Quote names and mark folders; only possible inside a real completion.
  compopt -o filenames 2>/dev/null

  case $prev in
    --on-gap) COMPREPLY=($(compgen -W 'omit abort' -- "$cur")); return ;;
    --on-duplicate) COMPREPLY=($(compgen -W 'report ignore' -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W 'xls xlsx ods' -- "$cur")); return ;;
    --standard) COMPREPLY=($(compgen -W '5.5 5.5.1 5.5.5 7.0' -- "$cur")); return ;;
    --export | --links) _tagmetry_report_files xls xlsx ods; return ;;
    --values) return ;;  # a tag path such as INDI.BIRT.DATE,V
  esac

  local options=yes
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && options=
  done
  if [[ -n $options && $cur == -* ]]; then
    local known
    known=$("${COMP_WORDS[0]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
    COMPREPLY=($(compgen -W "$known" -- "$cur"))
    return
  fi
  _tagmetry_report_files ged gedcom
}
complete -F _tagmetry_report tagmetry-report
