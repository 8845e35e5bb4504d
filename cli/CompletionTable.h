#pragma once
// The part of the shell completions that the command table decides: the
// command words and what they do, what each command's arguments hold and its
// options, the options that take a value and the values of those that take one
// of a list, and the endings of the files extract writes. The rest of each
// script (cli/soundbank-completion.bash, .zsh, .fish) completes by these.

#include <string>

// Functions that bash and zsh both run: _soundbank_commands,
// _soundbank_summary COMMAND, _soundbank_arguments COMMAND,
// _soundbank_options COMMAND, _soundbank_takes_value OPTION,
// _soundbank_option_values OPTION and _soundbank_written_kinds.
std::string CompletionTable();

enum class ECompletionShell { Bash, Zsh, Fish };

// `script` with its marker line "# @COMMAND_TABLE@" replaced by the table:
// for fish, its own functions and `complete` rules.
std::string WithCompletionTable(const std::string& script, ECompletionShell shell = ECompletionShell::Bash);
