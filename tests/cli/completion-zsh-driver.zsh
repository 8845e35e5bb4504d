# completion-zsh-driver.zsh COMPLETION LINE: prints, one a line, what soundbank's
# zsh completion offers for LINE with the cursor at its end. The completion
# function runs in zsh as on Tab; what the completion system would do with its
# answers (compadd, _files, _describe) is done here: candidates that start with
# the word being completed, and for _files the matching files and the folders.
setopt extendedglob nullglob
completion=$1
line=$2

words=(${(z)line})
[[ $line == *' ' ]] && words+=('')
CURRENT=${#words}
PREFIX=${words[CURRENT]}
typeset -ga offered

compadd()
{
    while [[ $# -gt 0 && $1 != -- ]]; do
        case $1 in
            -o | -t | -J | -V | -X) shift 2 ;;
            *) shift ;;
        esac
    done
    shift
    local candidate
    for candidate in "$@"; do
        [[ $candidate == ${PREFIX}* ]] && offered+=("$candidate")
    done
}

_files()
{
    local -a found
    if [[ $1 == -g ]]; then
        found=(${PREFIX}${~2})
    fi
    found+=(${PREFIX}*(-/))
    compadd -- "${found[@]}"
}

_describe()
{
    # _describe [-t TAG] DESCRIPTION ARRAY_NAME: the entries are NAME:DESCRIPTION.
    local array=${@[-1]}
    local -a entries
    entries=("${(@P)array}")
    compadd -- "${entries[@]%%:*}"
}

source "$completion"
print -rl -- "${offered[@]}"
