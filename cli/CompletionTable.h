#pragma once
// The part of the bash completion that the command table decides: the command
// words, what each command's arguments hold and its options, and the options
// that take a value. The rest of the script (cli/soundbank-completion.bash) completes by
// these.

#include <string>

// Bash functions: _soundbank_commands, _soundbank_arguments COMMAND,
// _soundbank_options COMMAND and _soundbank_takes_value OPTION.
std::string CompletionTable();

// `script` with its marker line "# @COMMAND_TABLE@" replaced by the table.
std::string WithCompletionTable(const std::string& script);
