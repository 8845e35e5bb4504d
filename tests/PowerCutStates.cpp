#include "PowerCutStates.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>

#include "bank/Fnv1a.h"

namespace {

using TKind = TFsOperation::TKind;

bool ChangesNames(TKind kind)
{
    return kind == TKind::Create || kind == TKind::Rename || kind == TKind::Exchange || kind == TKind::Link ||
           kind == TKind::Unlink;
}

bool IsFlush(TKind kind)
{
    return kind == TKind::SyncFile || kind == TKind::SyncFolder;
}

// A name change as the folder entries it writes, each naming its file or
// none: a change kept after changes before it were lost still writes just these.
void ApplyNameChange(std::map<std::string, uint64_t>& names, const TFsOperation& op)
{
    const auto set = [&](const std::string& name, uint64_t file) {
        if (file == 0)
            names.erase(name);
        else
            names[name] = file;
    };
    switch (op.Kind) {
    case TKind::Create: set(op.Name, op.File); break;
    case TKind::Rename:
        set(op.Name, 0);
        set(op.To, op.File);
        break;
    case TKind::Exchange:
        set(op.Name, op.Other);
        set(op.To, op.File);
        break;
    case TKind::Link: set(op.To, op.File); break;
    case TKind::Unlink: set(op.Name, 0); break;
    default: break;
    }
}

// Which of `n` unflushed changes a cut keeps, each choice once: every
// prefix first (none and all among them; a prefix is what a disk that keeps
// order keeps), then every other subset where there are few, else a draw.
std::vector<std::vector<bool>> KeptSubsets(std::size_t n, std::size_t most, std::mt19937_64& random)
{
    std::vector<std::vector<bool>> choices;
    std::set<std::vector<bool>> chosen;
    const auto add = [&](std::vector<bool> kept) {
        if (chosen.insert(kept).second)
            choices.push_back(std::move(kept));
    };
    for (std::size_t length = 0; length <= n; ++length) {
        std::vector<bool> kept(n, false);
        std::fill(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(length), true);
        add(kept);
    }
    if (n <= 6) {
        for (uint64_t mask = 0; mask < (uint64_t{1} << n); ++mask) {
            std::vector<bool> kept(n);
            for (std::size_t k = 0; k < n; ++k)
                kept[k] = (mask >> k) & 1;
            add(kept);
        }
        return choices;
    }
    std::bernoulli_distribution coin(0.5);
    for (std::size_t tries = 0; choices.size() < most && tries < most * 4; ++tries) {
        std::vector<bool> kept(n);
        for (std::size_t k = 0; k < n; ++k)
            kept[k] = coin(random);
        add(kept);
    }
    return choices;
}

// A write within one page, or a truncation: the smallest change a cut keeps or loses whole.
struct TPiece {
    bool Truncation = false;
    int64_t Offset = 0;  // a truncation's new length
    TBytes Data;
};

void Apply(TBytes& bytes, const TPiece& piece)
{
    if (piece.Truncation) {
        bytes.resize(static_cast<std::size_t>(piece.Offset));
        return;
    }
    const auto end = static_cast<std::size_t>(piece.Offset) + piece.Data.size();
    if (bytes.size() < end)
        bytes.resize(end);
    std::copy(piece.Data.begin(), piece.Data.end(), bytes.begin() + piece.Offset);
}

void AddPieces(std::vector<TPiece>& pieces, const TFsOperation& op)
{
    if (op.Kind == TKind::Truncate) {
        pieces.push_back({true, op.Offset, {}});
        return;
    }
    const int64_t end = op.Offset + static_cast<int64_t>(op.Data.size());
    for (int64_t at = op.Offset; at < end;) {
        const int64_t pageEnd = std::min(end, (at / kPageBytes + 1) * kPageBytes);
        pieces.push_back({false, at, TBytes(op.Data.begin() + (at - op.Offset), op.Data.begin() + (pageEnd - op.Offset))});
        at = pageEnd;
    }
}

// A file at the cut: its bytes as of its last flush, and what came after.
struct TFileAtCut {
    TBytes Flushed;
    std::vector<TPiece> Unflushed;
};

// The versions of the file a cut may leave, each once: its flushed bytes
// with a subset of the unflushed pieces applied in order (KeptSubsets).
// The first keeps none of them, the second (where it differs) all.
std::vector<TBytes> Versions(const TFileAtCut& file, std::size_t most, std::mt19937_64& random)
{
    const std::size_t n = file.Unflushed.size();
    std::vector<std::vector<bool>> subsets = KeptSubsets(n, most, random);
    std::swap(subsets[1 % subsets.size()], subsets[n]);  // all kept, second
    std::vector<TBytes> versions;
    std::set<uint64_t> seen;
    for (const std::vector<bool>& kept : subsets) {
        TBytes bytes = file.Flushed;
        for (std::size_t k = 0; k < n; ++k)
            if (kept[k])
                Apply(bytes, file.Unflushed[k]);
        if (seen.insert(Fnv1a(bytes.data(), bytes.size(), bytes.size())).second)
            versions.push_back(std::move(bytes));
    }
    return versions;
}

}  // namespace

std::string TFolderState::Key() const
{
    std::string key;
    std::map<uint64_t, std::size_t> group;  // files numbered in name order, so links show
    for (const auto& [name, file] : Names) {
        const auto [entry, added] = group.try_emplace(file, group.size());
        const TBytes& bytes = Contents.at(file);
        key += name + '\0' + std::to_string(entry->second) + ':' + std::to_string(bytes.size()) + ':' +
               std::to_string(Fnv1a(bytes.data(), bytes.size())) + '\n';
    }
    return key;
}

std::string TFolderState::Describe() const
{
    std::string text;
    for (const auto& [name, file] : Names)
        text += (text.empty() ? "" : ", ") + name + " (file " + std::to_string(file) + ", " +
                std::to_string(Contents.at(file).size()) + " bytes)";
    return text.empty() ? "no files" : text;
}

std::vector<std::size_t> CutPoints(const TFsRecording& recording, const TCutLimits& limits)
{
    const auto& ops = recording.Operations;
    std::set<std::size_t> points = {0, ops.size()};
    std::vector<std::size_t> between;
    for (std::size_t k = 0; k < ops.size(); ++k)
        if (IsFlush(ops[k].Kind)) {
            points.insert(k);
            points.insert(k + 1);
        }
    for (std::size_t k = 0; k <= ops.size(); ++k)
        if (!points.count(k))
            between.push_back(k);
    std::mt19937_64 random(limits.RandomStart);
    std::shuffle(between.begin(), between.end(), random);
    between.resize(std::min(between.size(), limits.MostBetweenCuts));
    points.insert(between.begin(), between.end());
    return {points.begin(), points.end()};
}

std::size_t DoneFrom(const TFsRecording& recording, std::size_t begin, std::size_t end)
{
    for (std::size_t k = end; k > begin; --k)
        if (IsFlush(recording.Operations[k - 1].Kind))
            return k;
    return end;
}

namespace {

// What a cut finds: the folder's name changes (those before its last flush
// kept), and each file's flushed bytes and unflushed pieces.
struct TAtCut {
    std::vector<const TFsOperation*> NameChanges;
    std::size_t FlushedNameChanges = 0;
    std::map<uint64_t, TFileAtCut> Files;
};

TAtCut ReplayUntil(const TFsRecording& recording, std::size_t cut)
{
    TAtCut at;
    for (const auto& [file, bytes] : recording.Contents)
        at.Files[file].Flushed = bytes;
    for (std::size_t k = 0; k < cut; ++k) {
        const TFsOperation& op = recording.Operations[k];
        if (ChangesNames(op.Kind))
            at.NameChanges.push_back(&op);
        if (op.Kind == TKind::Create)
            at.Files.try_emplace(op.File);
        if (op.Kind == TKind::SyncFolder)
            at.FlushedNameChanges = at.NameChanges.size();
        if (op.Kind == TKind::Write || op.Kind == TKind::Truncate)
            AddPieces(at.Files[op.File].Unflushed, op);
        if (op.Kind == TKind::SyncFile) {
            TFileAtCut& file = at.Files[op.File];
            for (const TPiece& piece : file.Unflushed)
                Apply(file.Flushed, piece);
            file.Unflushed.clear();
        }
    }
    return at;
}

// The states with these names: each named file in one of its versions, in
// every combination where there are at most `most`, else every file with
// none of its unflushed changes, every file with all, and a draw.
void AddStatesNamed(const std::map<std::string, uint64_t>& names, const std::map<uint64_t, std::vector<TBytes>>& versions,
                    std::size_t most, std::mt19937_64& random, std::vector<TFolderState>& states)
{
    std::vector<const std::vector<TBytes>*> named;
    std::vector<uint64_t> files;
    for (const auto& [name, file] : names)
        if (std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(file);
            named.push_back(&versions.at(file));
        }
    const auto stateOf = [&](const std::vector<std::size_t>& choice) {
        TFolderState state{names, {}};
        for (std::size_t f = 0; f < files.size(); ++f)
            state.Contents[files[f]] = (*named[f])[choice[f]];
        return state;
    };
    std::size_t combinations = 1;
    for (const auto* fileVersions : named)
        combinations = std::min(combinations * fileVersions->size(), most + 1);
    if (combinations <= most) {
        std::vector<std::size_t> choice(files.size(), 0);
        for (std::size_t n = 0; n < combinations; ++n) {
            states.push_back(stateOf(choice));
            for (std::size_t f = 0; f < files.size() && ++choice[f] == named[f]->size(); ++f)
                choice[f] = 0;
        }
        return;
    }
    std::set<std::vector<std::size_t>> chosen = {std::vector<std::size_t>(files.size(), 0)};
    std::vector<std::size_t> all(files.size());
    for (std::size_t f = 0; f < files.size(); ++f)
        all[f] = named[f]->size() > 1 ? 1 : 0;
    chosen.insert(all);
    for (std::size_t tries = 0; chosen.size() < most && tries < 8 * most; ++tries) {
        std::vector<std::size_t> choice(files.size());
        for (std::size_t f = 0; f < files.size(); ++f)
            choice[f] = std::uniform_int_distribution<std::size_t>(0, named[f]->size() - 1)(random);
        chosen.insert(choice);
    }
    for (const auto& choice : chosen)
        states.push_back(stateOf(choice));
}

}  // namespace

std::vector<TFolderState> StatesAfterCut(const TFsRecording& recording, std::size_t cut, const TCutLimits& limits)
{
    const TAtCut at = ReplayUntil(recording, cut);
    std::mt19937_64 random(limits.RandomStart * 1000003 + cut);
    std::map<uint64_t, std::vector<TBytes>> versions;
    for (const auto& [file, history] : at.Files)
        versions[file] = Versions(history, limits.MostStatesPerNames, random);

    std::map<std::string, uint64_t> flushedNames = recording.Names;
    for (std::size_t k = 0; k < at.FlushedNameChanges; ++k)
        ApplyNameChange(flushedNames, *at.NameChanges[k]);
    const std::size_t unflushed = at.NameChanges.size() - at.FlushedNameChanges;
    const std::vector<std::vector<bool>> nameChoices = KeptSubsets(unflushed, limits.MostNameChoices, random);
    std::vector<TFolderState> states;
    for (std::size_t c = 0; c < nameChoices.size(); ++c) {
        std::map<std::string, uint64_t> names = flushedNames;
        for (std::size_t k = 0; k < unflushed; ++k)
            if (nameChoices[c][k])
                ApplyNameChange(names, *at.NameChanges[at.FlushedNameChanges + k]);
        // Past the prefixes, fewer versions of the files: the names are what is looked at there.
        const bool prefix = c <= unflushed;
        AddStatesNamed(names, versions, prefix ? limits.MostStatesPerNames : limits.MostStatesPerNames / 4, random,
                       states);
    }
    return states;
}

void Materialise(const TFolderState& state, const std::string& folder)
{
    std::map<uint64_t, std::string> written;
    for (const auto& [name, file] : state.Names) {
        const std::string path = folder + "/" + name;
        const auto [first, added] = written.try_emplace(file, path);
        if (added)
            WriteBytes(path, state.Contents.at(file));
        else if (::link(first->second.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot link " + path);
    }
}
