# bash completion for soundbank                              -*- shell-script -*-
# Commands, options, and each argument by what it holds: banks (*.raw), sound
# files (WAV, FLAC, Ogg, MP3, ...) to read, sound files of every kind extract
# writes, folders, nothing for --rate's HZ, the kinds for --type, the commands
# after "help", and for a sample number the sample numbers of the bank already
# on the line, as `soundbank list` shows them.
# Installed as share/bash-completion/completions/soundbank; uses the helpers of
# the bash-completion package (_init_completion, _filedir).

# The build puts the commands, their arguments and options here, from
# soundbank's command table (cli/CommandTable.cpp):
# @COMMAND_TABLE@

# A word as typed, without its quoting and with a leading ~ expanded; without
# evaluating anything else in it.
_soundbank_unquoted()
{
    local word=$1
    case $word in
        \'*\') word=${word:1:${#word}-2} ;;
        \"*\") word=${word:1:${#word}-2} ;;
        *) word=${word//\\/} ;;
    esac
    [[ $word == "~" ]] && word=$HOME
    [[ $word == "~/"* ]] && word=$HOME/${word:2}
    printf '%s' "$word"
}

# Prints the numbers from 1 to $1 that start with $2, smallest first.
_soundbank_numbers_from()
{
    local count=$1 prefix=$2
    if [[ -z $prefix ]]; then
        ((count > 0)) && seq 1 "$count"
        return
    fi
    [[ $prefix =~ ^[1-9][0-9]*$ ]] || return
    ((${#prefix} <= ${#count})) || return
    # Every number with this prefix and k more digits is one range.
    local low=$prefix high=$prefix
    while ((low <= count)); do
        seq "$low" $((high < count ? high : count))
        low=$((low * 10))
        high=$((high * 10 + 9))
    done
}

# Sample numbers of bank $2 that start with $3, as the soundbank $1 on the
# line lists them.
_soundbank_sample_numbers()
{
    local program bank lines
    program=$(_soundbank_unquoted "$1")
    bank=$(_soundbank_unquoted "$2")
    [[ -f $bank ]] || return
    lines=$("$program" list "$bank" 2>/dev/null | wc -l)
    # The first line is the header.
    _soundbank_numbers_from $((lines - 1)) "$3"
}

_soundbank()
{
    local cur prev words cword
    _init_completion || return

    local commands
    commands=$(_soundbank_commands)
    local command="" bank="" positionals=0 options_done="" i
    for ((i = 1; i < cword; i++)); do
        local word=${words[i]}
        if [[ -z $options_done && $word == -* ]]; then
            [[ $word == -- ]] && options_done=1
            _soundbank_takes_value "$word" && i=$((i + 1))  # its value is no argument
            continue
        fi
        if [[ -z $command ]]; then
            command=$word
            continue
        fi
        ((positionals == 0)) && bank=$word
        positionals=$((positionals + 1))
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --quiet --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands help" -- "$cur"))
        fi
        return
    fi
    if [[ $command == help ]]; then
        ((positionals == 0)) && COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi

    local arguments
    arguments=($(_soundbank_arguments "$command"))
    ((${#arguments[@]} > 0)) || return

    # An option's value is completed only from a list (--type's KIND, not --rate's HZ).
    if [[ -z $options_done ]] && _soundbank_takes_value "$prev"; then
        COMPREPLY=($(compgen -W "$(_soundbank_option_values "$prev")" -- "$cur"))
        return
    fi

    if [[ -z $options_done && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --quiet $(_soundbank_options "$command")" -- "$cur"))
        return
    fi

    local argument
    if ((positionals < ${#arguments[@]})); then
        argument=${arguments[positionals]}
    else
        argument=${arguments[${#arguments[@]} - 1]}
        [[ $argument == *... ]] || return
    fi

    case ${argument%...} in
        bank) _filedir raw ;;
        # Sound files of every kind read (the window's "Sound files" filter).
        sound) _filedir '@(wav|flac|ogg|oga|opus|mp3|aif|aiff|aifc|caf|w64|rf64|au|snd)' ;;
        output) _filedir "@($(_soundbank_written_kinds | tr ' ' '|'))" ;;
        folder) _filedir -d ;;
        sample) COMPREPLY=($(_soundbank_sample_numbers "${words[0]}" "$bank" "$cur")) ;;
    esac
} &&
    complete -F _soundbank soundbank

# ex: filetype=sh
