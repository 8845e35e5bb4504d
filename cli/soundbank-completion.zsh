#compdef soundbank
# zsh completion for soundbank: what the bash completion completes, with each
# command's summary shown beside it. Installed as
# share/zsh/vendor-completions/_soundbank, which Debian's zsh has on its fpath.

# The build puts the commands, their arguments and options here, from
# soundbank's command table (cli/CommandTable.cpp):
# @COMMAND_TABLE@

# Sample numbers of bank $2, as the soundbank $1 on the line lists them.
_soundbank_sample_numbers()
{
    local program=${(Q)1} bank=${(Q)2}
    program=${program/#\~/$HOME}
    bank=${bank/#\~/$HOME}
    [[ -f $bank ]] || return 1
    local -a lines
    lines=("${(@f)$("$program" list "$bank" 2>/dev/null)}")
    # The first line is the header.
    (( ${#lines} > 1 )) || return 1
    compadd -o numeric -- {1..$(( ${#lines} - 1 ))}
}

_soundbank()
{
    local command="" bank="" word
    integer i positionals=0 options_done=0
    for (( i = 2; i < CURRENT; i++ )); do
        word=${words[i]}
        if (( ! options_done )) && [[ $word == -* ]]; then
            [[ $word == -- ]] && options_done=1
            _soundbank_takes_value "$word" && (( i++ ))  # its value is no argument
            continue
        fi
        if [[ -z $command ]]; then
            command=$word
            continue
        fi
        (( positionals == 0 )) && bank=$word
        (( positionals++ ))
    done
    local cur=${words[CURRENT]} prev=${words[CURRENT-1]}

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            compadd -- --help --quiet --version
        else
            local -a described
            local name
            for name in ${=$(_soundbank_commands)} help; do
                described+=("$name:$(_soundbank_summary $name)")
            done
            _describe -t commands 'soundbank command' described
        fi
        return
    fi
    if [[ $command == help ]]; then
        (( positionals == 0 )) && compadd -- ${=$(_soundbank_commands)}
        return
    fi

    local -a arguments
    arguments=(${=$(_soundbank_arguments $command)})
    (( ${#arguments} )) || return 1

    # An option's value is completed only from a list (--type's KIND, not --rate's HZ).
    if (( ! options_done )) && _soundbank_takes_value "$prev"; then
        local values=$(_soundbank_option_values "$prev")
        [[ -n $values ]] && compadd -- ${=values}
        return
    fi
    if (( ! options_done )) && [[ $cur == -* ]]; then
        compadd -- --help --quiet ${=$(_soundbank_options $command)}
        return
    fi

    local argument
    if (( positionals < ${#arguments} )); then
        argument=${arguments[positionals + 1]}
    else
        argument=${arguments[-1]}
        [[ $argument == *... ]] || return 1
    fi

    case ${argument%...} in
        bank) _files -g '*.(#i)raw(-.)' ;;
        # Sound files of every kind read (the window's "Sound files" filter).
        sound) _files -g '*.(#i)(wav|flac|ogg|oga|opus|mp3|aif|aiff|aifc|caf|w64|rf64|au|snd)(-.)' ;;
        output) _files -g "*.(#i)(${$(_soundbank_written_kinds)// /|})(-.)" ;;
        folder) _files -/ ;;
        sample) _soundbank_sample_numbers "${words[1]}" "$bank" ;;
    esac
}

_soundbank "$@"
