# fish completion for soundbank: what the bash completion completes, with each
# command's summary and each option's help shown beside it. Installed as
# share/fish/vendor_completions.d/soundbank.fish.

# The build puts the commands, their arguments and options here, from
# soundbank's command table (cli/CommandTable.cpp):
# @COMMAND_TABLE@

# The words of the line before the one being completed that are no option or option value:
# the command, then its arguments.
function __soundbank_positionals
    set -l tokens (commandline -opc)
    set -e tokens[1]
    set -l skip 0
    set -l options_done 0
    for token in $tokens
        if test $skip = 1
            set skip 0
            continue
        end
        if test $options_done = 0; and string match -q -- '-*' $token
            test $token = --; and set options_done 1
            __soundbank_takes_value $token; and set skip 1
            continue
        end
        echo $token
    end
end

function __soundbank_command
    set -l words (__soundbank_positionals)
    test (count $words) -gt 0; and echo $words[1]
end

function __soundbank_command_is
    test "$(__soundbank_command)" = $argv[1]
end

# Whether the argument being completed holds $argv[1] (bank, sample, sound, output, folder).
function __soundbank_argument
    set -l words (__soundbank_positionals)
    test (count $words) -gt 0; or return 1
    set -l previous (commandline -opc)[-1]
    __soundbank_takes_value $previous; and return 1
    set -l arguments (string split ' ' -- (__soundbank_arguments $words[1]))
    test (count $arguments) -gt 0; or return 1
    set -l position (count $words)
    set -l argument
    if test $position -le (count $arguments)
        set argument $arguments[$position]
    else
        set argument $arguments[-1]
        string match -q -- '*...' $argument; or return 1
    end
    test (string replace -- '...' '' $argument) = $argv[1]
end

# Files whose names end in one of the extensions given (in any case), and folders to look into.
function __soundbank_files_ending
    set -l token (commandline -ct)
    set -l pattern (string join '|' -- $argv)
    for path in $token*
        if test -d $path
            echo $path/
        else if string match -qri -- "\.($pattern)\$" $path
            echo $path
        end
    end
end

function __soundbank_folders
    set -l token (commandline -ct)
    for path in $token*
        test -d $path; and echo $path/
    end
end

# The sample numbers of the bank on the line, as the soundbank on the line lists them.
function __soundbank_sample_numbers
    set -l program (commandline -opc)[1]
    set -l bank (__soundbank_positionals)[2]
    test -f "$bank"; or return
    set -l lines (command $program list $bank 2>/dev/null | count)
    # The first line is the header.
    test $lines -gt 1; and seq 1 (math $lines - 1)
end

complete -c soundbank -f
complete -c soundbank -s h -l help -d 'show help and exit'
complete -c soundbank -s q -l quiet -d 'print no progress and no notes, only results and failures'
complete -c soundbank -n 'not __soundbank_command' -s V -l version -d 'show the version and exit'
complete -c soundbank -n '__soundbank_command_is help; and test (count (__soundbank_positionals)) -eq 1' \
    -a '(__soundbank_commands)'
complete -c soundbank -n '__soundbank_argument bank' -a '(__soundbank_files_ending raw)'
complete -c soundbank -n '__soundbank_argument sound' \
    -a '(__soundbank_files_ending wav flac ogg oga opus mp3 aif aiff aifc caf w64 rf64 au snd)'
complete -c soundbank -n '__soundbank_argument output' \
    -a '(__soundbank_files_ending (string split " " -- (__soundbank_written_kinds)))'
complete -c soundbank -n '__soundbank_argument folder' -a '(__soundbank_folders)'
complete -c soundbank -n '__soundbank_argument sample' -k -a '(__soundbank_sample_numbers)'
