/*
 * Runs the edit subcommand in two phases. First, the JSON script is parsed into Actions, and each
 * key is checked against the table row for its kind. Only then is FILE loaded into an
 * EditorSession, and each action is replayed through the app's edit commands: select the slot, run
 * the command, and fill the panel it opens. ActionRunner shares state with the CliUser panel hook.
 * m_fields lets the hook see the current action's keys, and m_applied carries the Apply result
 * back to panel(). The first refused action stops the run before any save, so OUT is written only
 * after every action went through.
 */
#include "cli/EditCommand.h"

#include "app/EditCommands.h"
#include "app/EditorSession.h"
#include "cli/CliArguments.h"
#include "cli/CliInputs.h"
#include "cli/CliUser.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>

namespace orbedit::cli {

namespace {

// Exit statuses that run returns: 0 when OUT was written, 1 when loading, an action or the save
// was refused, and 2 for bad arguments or a script that does not parse.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// An actions file is a short script; anything this large is not one.
constexpr std::uintmax_t kMaxActionsSize = 4u << 20;

using Kind = EditCommand::Kind;

// How checkValue tests a key's JSON value: Text needs a string, Bool needs true or false, and
// Lists needs an array of list numbers.
enum class Value { Text, Bool, Lists };

// The keys each action kind accepts, with the value type checkValue demands. Satellite and
// transponder values are all strings, set into the panel's controls as typed.
const std::map<QString, Value> kSatelliteKeys = {
    {"name", Value::Text}, {"position", Value::Text}, {"direction", Value::Text}, {"lnb", Value::Text},
    {"low", Value::Text},  {"high", Value::Text},     {"diseqc", Value::Text},    {"port", Value::Text},
};
const std::map<QString, Value> kTransponderKeys = {
    {"frequency", Value::Text},
    {"symbolRate", Value::Text},
    {"polarization", Value::Text},
    {"fec", Value::Text},
};
// Channel keys. "favouriteTitle" is missing here on purpose: parseAction accepts it for
// change-channel only.
const std::map<QString, Value> kChannelKeys = {
    {"name", Value::Text},     {"provider", Value::Text},    {"serviceId", Value::Text}, {"pcrPid", Value::Text},
    {"videoPid", Value::Text}, {"audioPid", Value::Text},    {"type", Value::Text},      {"ca", Value::Text},
    {"locked", Value::Bool},   {"favourites", Value::Lists},
};

// One row per "do" name. It gives the Kind, the key whose number becomes Action::target, and the
// field table. A null keys pointer means the kind takes no field keys at all.
struct KindInfo {
    const char* name;
    Kind kind;
    const char* target; // the key naming the slot the action acts on, or nullptr
    const std::map<QString, Value>* keys;
};

const KindInfo kKinds[] = {
    {"add-satellite", Kind::AddSatellite, nullptr, &kSatelliteKeys},
    {"change-satellite", Kind::ChangeSatellite, "slot", &kSatelliteKeys},
    {"delete-satellite", Kind::DeleteSatellite, "slot", nullptr},
    {"add-transponder", Kind::AddTransponder, "satellite", &kTransponderKeys},
    {"change-transponder", Kind::ChangeTransponder, "slot", &kTransponderKeys},
    {"delete-transponder", Kind::DeleteTransponder, "slot", nullptr},
    {"add-channel", Kind::AddChannel, "transponder", &kChannelKeys},
    {"change-channel", Kind::ChangeChannel, "slot", &kChannelKeys},
    {"delete-channel", Kind::DeleteChannel, "slot", nullptr},
    {"undo", Kind::Undo, nullptr, nullptr},
    {"redo", Kind::Redo, nullptr, nullptr},
};

// Linear lookup by kind. Every Kind enumerator has a row in kKinds, so the fallback only gives the
// function a return on every path.
const KindInfo& infoOf(Kind kind) {
    for (const KindInfo& k : kKinds) {
        if (k.kind == kind) {
            return k;
        }
    }
    return kKinds[0];
}

// Accepts only a JSON number that is a whole value in 0..max. For example, 3.0 gives 3, while 2.5,
// -1 and the string "3" are all rejected. out is written only on success, which lets parseAction
// detect a missing or invalid target by it staying -1.
bool wholeNumber(const QJsonValue& v, int max, int& out) {
    if (!v.isDouble()) {
        return false;
    }
    const double d = v.toDouble();
    if (d < 0 || d > max || std::floor(d) != d) {
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

// Returns the error text for a bad value, or nullopt when the value fits. For Lists, [1,5] passes,
// [0] or [6] fail, and an empty array passes (fillChannel then clears every favourite tick).
std::optional<QString> checkValue(const QString& key, const QJsonValue& v, Value type) {
    switch (type) {
    case Value::Text:
        if (!v.isString()) {
            return QStringLiteral("\"%1\" must be a string (what the user types or picks)").arg(key);
        }
        break;
    case Value::Bool:
        if (!v.isBool()) {
            return QStringLiteral("\"%1\" must be true or false").arg(key);
        }
        break;
    case Value::Lists: {
        if (!v.isArray()) {
            return QStringLiteral("\"%1\" must be an array of list numbers 1 to 5").arg(key);
        }
        for (const QJsonValue& e : v.toArray()) {
            int k = 0;
            if (!wholeNumber(e, 5, k) || k < 1) {
                return QStringLiteral("\"%1\" must be an array of list numbers 1 to 5").arg(key);
            }
        }
        break;
    }
    }
    return std::nullopt;
}

// Works in three steps. It finds the kind by "do", then checks every other key: the target key
// must be a whole number 0..65535, and any other key must be in the kind's table with a value of
// the right type. Accepted fields are copied unchanged into action.fields. Finally, kinds that
// have a target key must have received it.
std::optional<EditCommand::Action> parseAction(const QJsonValue& value, QString& error) {
    if (!value.isObject()) {
        error = QStringLiteral("an action must be a JSON object");
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    const QString name = o.value(QStringLiteral("do")).toString();
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kKinds) {
        if (name == QLatin1String(k.name)) {
            info = &k;
        }
    }
    if (info == nullptr) {
        // A missing "do" and a "do" that is not a string both give an empty name, which matches no
        // row. Only the first case reports "no \"do\" key"; the second reads unknown action "".
        error = o.contains(QStringLiteral("do")) ? QStringLiteral("unknown action \"%1\"").arg(name)
                                                 : QStringLiteral("no \"do\" key");
        return std::nullopt;
    }
    EditCommand::Action action;
    action.kind = info->kind;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("do")) {
            continue;
        }
        if (info->target != nullptr && key == QLatin1String(info->target)) {
            if (!wholeNumber(it.value(), 65535, action.target)) {
                error = QStringLiteral("\"%1\" must be a slot number").arg(key);
                return std::nullopt;
            }
            continue;
        }
        // favouriteTitle is allowed only on change-channel and is checked as text.
        const bool titleKey = info->kind == Kind::ChangeChannel && key == QLatin1String("favouriteTitle");
        // A default iterator stands in when the kind has no table. It is never dereferenced:
        // titleKey can only be true for change-channel, which has a table, and a missing table
        // otherwise returns an error first.
        const auto known = info->keys != nullptr ? info->keys->find(key) : std::map<QString, Value>::const_iterator();
        if (!titleKey && (info->keys == nullptr || known == info->keys->end())) {
            error = QStringLiteral("unknown key \"%1\" for %2").arg(key, name);
            return std::nullopt;
        }
        if (auto bad = checkValue(key, it.value(), titleKey ? Value::Text : known->second)) {
            error = *bad;
            return std::nullopt;
        }
        action.fields.insert(key, it.value());
    }
    // target is still -1 here only if the key was absent. For example, {"do":"delete-channel"}
    // gives the error delete-channel needs "slot".
    if (info->target != nullptr && action.target < 0) {
        error = QStringLiteral("%1 needs \"%2\"").arg(name, QLatin1String(info->target));
        return std::nullopt;
    }
    return action;
}

// Sets a text control when the action names it; an absent key leaves the control as the command left it.
void setText(const QJsonObject& fields, const char* key, std::string& control) {
    const QJsonValue v = fields.value(QLatin1String(key));
    if (v.isString()) {
        control = v.toString().toStdString();
    }
}

// Runs the actions on a loaded session, as a user would in the window.
class ActionRunner {
public:
    // The hook captures this, so copying is deleted and the destructor clears the hook before the
    // runner goes away. m_edits drives the same session that the undo and redo actions use.
    ActionRunner(app::EditorSession& session, CliUser& user) : m_session(session), m_user(user), m_edits(session) {
        m_user.onPanel = [this](int tag) { onPanel(tag); };
    }
    ~ActionRunner() { m_user.onPanel = nullptr; }
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    // True when the action went through; otherwise `why` may say what the user was not told by a message.
    bool run(const EditCommand::Action& a, std::string& why) {
        // m_fields points at the action only for the length of the call. A panel opened at any
        // other time finds it null, and the hook leaves that panel alone.
        m_fields = &a.fields;
        const bool done = runAction(a, why);
        m_fields = nullptr;
        return done;
    }

private:
    // Each action is one or two clicks. First the slot is selected, and a failed select stops with
    // a reason. Then the page's setting command runs with 1 for add, 2 for change or 3 for delete.
    // Add and change open a panel and go through panel(); delete returns the command's own result.
    // Adding a transponder selects its satellite, and adding a channel selects its transponder.
    bool runAction(const EditCommand::Action& a, std::string& why) {
        switch (a.kind) {
        case Kind::AddSatellite:
            return panel(m_edits.satellites().SatSettingClick(1), why);
        case Kind::ChangeSatellite:
            if (!select(m_edits.selectSatellite(a.target), "satellite", a.target, why)) {
                return false;
            }
            return panel(m_edits.satellites().SatSettingClick(2), why);
        case Kind::DeleteSatellite:
            return select(m_edits.selectSatellite(a.target), "satellite", a.target, why) &&
                   m_edits.satellites().SatSettingClick(3);
        case Kind::AddTransponder:
            if (!select(m_edits.selectSatellite(a.target), "satellite", a.target, why)) {
                return false;
            }
            return panel(m_edits.transponders().TpSettingClick(1), why);
        case Kind::ChangeTransponder:
            if (!select(m_edits.selectTransponder(a.target), "transponder", a.target, why)) {
                return false;
            }
            return panel(m_edits.transponders().TpSettingClick(2), why);
        case Kind::DeleteTransponder:
            return select(m_edits.selectTransponder(a.target), "transponder", a.target, why) &&
                   m_edits.transponders().TpSettingClick(3);
        case Kind::AddChannel:
            if (!select(m_edits.selectTransponder(a.target), "transponder", a.target, why)) {
                return false;
            }
            return panel(m_edits.channels().ChanSettingClick(1), why);
        case Kind::ChangeChannel:
            if (!select(m_edits.selectChannel(a.target), "channel", a.target, why)) {
                return false;
            }
            return panel(m_edits.channels().ChanSettingClick(2), why);
        case Kind::DeleteChannel:
            return select(m_edits.selectChannel(a.target), "channel", a.target, why) &&
                   m_edits.channels().ChanSettingClick(3);
        case Kind::Undo:
            // Undo and redo check availability first, so a refusal carries a reason the user was
            // not shown in a message.
            if (!m_session.canUndo()) {
                why = "Nothing to undo.";
                return false;
            }
            m_session.undo();
            return true;
        case Kind::Redo:
            if (!m_session.canRedo()) {
                why = "Nothing to redo.";
                return false;
            }
            m_session.redo();
            return true;
        }
        // Reached only for a value outside the enumerators, since each Kind has a case above.
        return false;
    }

    // The panel hook: the action being run fills the panel it opened and presses Apply.
    void onPanel(int tag) {
        // A panel with a tag not listed below is not filled, so m_applied stays -1 and panel()
        // reports that the panel was not applied.
        if (m_fields == nullptr) {
            return;
        }
        switch (tag) {
        case app::SatelliteCommands::kPanelTag:
            fillSatellite(*m_fields);
            break;
        case app::TransponderCommands::kPanelTag:
            fillTransponder(*m_fields);
            break;
        case app::ChannelCommands::kPanelTag:
            fillChannel(*m_fields);
            break;
        default:
            break;
        }
    }

    // Builds the reason for a failed select. For example, channel slot 7 gives "No channel in slot
    // 7 to select."
    static bool select(bool found, const char* what, int slot, std::string& why) {
        if (!found) {
            why = std::string("No ") + what + " in slot " + std::to_string(slot) + " to select.";
        }
        return found;
    }

    // The command opened its panel (onPanel filled it and pressed Apply) or refused with a message.
    bool panel(bool shown, std::string& why) {
        // Success needs both parts: the command showed its panel, and the hook's Apply wrote it.
        // If the panel showed but Apply refused, the user's messages usually explain why, so the
        // generic reason is set only when there are none. If the panel was not shown, why stays
        // empty and the caller prints the messages instead.
        const bool ok = shown && m_applied == 1;
        if (shown && !ok && m_user.messages.empty()) {
            why = "The panel was not applied.";
        }
        // Reset so the next action cannot count this action's Apply.
        m_applied = -1;
        return ok;
    }

    void fillSatellite(const QJsonObject& f) {
        app::SatelliteCommands& c = m_edits.satellites();
        // Choices first: picking an LNB or DiSEqC type resets the fields that depend on it.
        setText(f, "direction", c.panel().rgSatWE);
        if (f.contains(QStringLiteral("lnb"))) {
            c.rgSatLNBClick(f.value(QStringLiteral("lnb")).toString().toStdString());
        }
        if (f.contains(QStringLiteral("diseqc"))) {
            c.rgDiseqcClick(f.value(QStringLiteral("diseqc")).toString().toStdString());
        }
        setText(f, "port", c.panel().rgPort);
        setText(f, "name", c.panel().eSatName);
        setText(f, "position", c.panel().eSatPos);
        setText(f, "low", c.panel().MaskEdit2);
        setText(f, "high", c.panel().MaskEdit3);
        // Records Apply's result for panel() to read once the command returns.
        m_applied = c.BtnApplySatClick() ? 1 : 0;
    }

    void fillTransponder(const QJsonObject& f) {
        app::TransponderCommands& c = m_edits.transponders();
        setText(f, "polarization", c.panel().rgPol);
        setText(f, "fec", c.panel().rgFec);
        setText(f, "frequency", c.panel().EditFreq);
        setText(f, "symbolRate", c.panel().EditRate);
        // As for satellites, m_applied tells panel() whether the transponder was written.
        m_applied = c.BtnApplyTslClick() ? 1 : 0;
    }

    void fillChannel(const QJsonObject& f) {
        app::ChannelCommands& c = m_edits.channels();
        edit::ChannelPanel& p = c.panel();
        setText(f, "type", p.rgType);
        setText(f, "ca", p.rgCA);
        setText(f, "name", p.chName);
        setText(f, "provider", p.proName);
        setText(f, "serviceId", p.serID);
        setText(f, "pcrPid", p.pcrPid);
        setText(f, "videoPid", p.vPid);
        setText(f, "audioPid", p.aPid);
        setText(f, "favouriteTitle", p.eFav);
        // Absent keys leave the panel's loaded value, so a change action touches only what it
        // names.
        if (f.contains(QStringLiteral("locked"))) {
            p.cbLock = f.value(QStringLiteral("locked")).toBool();
        }
        // Favourites replaces all ticks rather than adding to them. For example, [2,4] sets
        // cFav[1] and cFav[3] and clears the rest. k-1 is in 0..4 because checkValue allowed only
        // 1..5.
        if (f.contains(QStringLiteral("favourites"))) {
            p.cFav.fill(false);
            for (const QJsonValue& k : f.value(QStringLiteral("favourites")).toArray()) {
                p.cFav[static_cast<std::size_t>(k.toInt() - 1)] = true;
            }
        }
        // Same handshake as the other fill functions: the Apply result goes to m_applied.
        m_applied = c.BtnApplyChanClick() ? 1 : 0;
    }

    app::EditorSession& m_session;
    CliUser& m_user;
    app::EditCommands m_edits;
    // Points into the Action currently inside run(), and is null otherwise.
    const QJsonObject* m_fields = nullptr;
    int m_applied = -1; // -1 no panel shown, 0 refused, 1 written
};

// Used in refusal messages, for example "action 2 (change-channel) refused".
std::string actionName(Kind kind) {
    return infoOf(kind).name;
}

} // namespace

// The whole document must be a single array, and the first bad element stops the parse with its
// 1-based index, for example "action 3: unknown key \"foo\" for add-channel". An empty array
// parses to no actions, which still loads and saves the file.
std::optional<std::vector<EditCommand::Action>> EditCommand::parse(const QByteArray& json, QString& error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("bad JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isArray()) {
        error = QStringLiteral("the actions must be a JSON array");
        return std::nullopt;
    }
    std::vector<Action> actions;
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString why;
        std::optional<Action> a = parseAction(array.at(i), why);
        if (!a) {
            error = QStringLiteral("action %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        }
        actions.push_back(std::move(*a));
    }
    return actions;
}

// Arguments, the model and the script are all checked before anything is loaded, so each of those
// errors exits 2 with the input file untouched. After loading, the first refusal exits 1 without
// saving.
int EditCommand::run(const QCommandLineParser& p, const QStringList& args) {
    const auto usage = [](const std::string& why) {
        std::cerr << "orbedit-cli: " << why << "\n\nUsage: orbedit-cli edit FILE --actions ACTIONS.json -o OUT "
                  << "[--model N]\n";
        return kUsage;
    };
    // args holds two entries, the second being FILE.
    if (args.size() != 2 || !p.isSet("actions") || !p.isSet("output")) {
        return usage("edit needs FILE, --actions ACTIONS.json and -o OUT");
    }
    CliUser user;
    user.verbose = p.isSet("verbose");
    if (p.isSet("model")) {
        bool ok = false;
        const int m = p.value("model").toInt(&ok);
        // Only receiver models 1 to 3 are accepted.
        if (!ok || m < 1 || m > 3) {
            return usage("--model takes 1, 2 or 3");
        }
        user.model = m;
    }
    user.openFile = CliArguments::bytes(args.at(1));
    user.saveFile = CliArguments::bytes(p.value("output"));

    // The script is read whole before anything is loaded: a FIFO or a huge file is refused without reading it.
    const std::string actionsPath = CliArguments::bytes(p.value("actions"));
    std::error_code ec;
    const auto status = std::filesystem::status(actionsPath, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        return usage("cannot read the actions file " + actionsPath);
    }
    // ec is tested as well because file_size reports an error through ec rather than a usable
    // size.
    if (std::filesystem::file_size(actionsPath, ec) > kMaxActionsSize || ec) {
        return usage("the actions file " + actionsPath + " is too large");
    }
    QFile file(QFile::decodeName(actionsPath.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        return usage("cannot read the actions file " + actionsPath);
    }
    QString error;
    // The read is capped at one byte past the limit, in case the file grew after the size check. A
    // script cut off there fails to parse rather than being read in full.
    const std::optional<std::vector<Action>> actions = parse(file.read(kMaxActionsSize + 1), error);
    if (!actions) {
        return usage(CliArguments::bytes(error));
    }

    // Checked only after the script parsed, so usage errors are reported ahead of a refused input
    // file.
    if (CliInputs::refuseChannelFile(*user.openFile)) {
        return kRefused;
    }
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    // Prints the summary line, then every message the user was shown, with CR removed. The last
    // status line is added only when neither messages nor a reason explain the refusal.
    const auto refused = [&user](const std::string& what, const std::string& why) {
        std::cerr << "orbedit-cli: " << what;
        if (!why.empty()) {
            std::cerr << ": " << why;
        }
        std::cerr << '\n';
        for (std::string m : user.messages) {
            // Texts made for the desktop's message boxes break their lines with CR LF.
            std::erase(m, '\r');
            std::cerr << m << '\n';
        }
        if (user.messages.empty() && why.empty() && !user.lastStatus.empty()) {
            std::cerr << "status: " << user.lastStatus << '\n';
        }
        return kRefused;
    };
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refused("cannot load " + *user.openFile, {});
    }

    ActionRunner runner(session, user);
    // Confirmations asked while actions run are answered yes, and the flag is cleared again before
    // the save.
    user.confirm = true;
    for (std::size_t i = 0; i < actions->size(); ++i) {
        const Action& a = (*actions)[i];
        // Cleared per action so that a refusal lists only the messages of the action that failed.
        user.messages.clear();
        user.lastStatus.clear();
        std::string why;
        const bool done = runner.run(a, why);
        if (!done) {
            // Returning here skips SaveClick, so OUT is left as it was.
            return refused("action " + std::to_string(i + 1) + " (" + actionName(a.kind) + ") refused", why);
        }
    }
    user.confirm = false;
    // Cleared so that a save refusal shows only the save's own messages.
    user.messages.clear();
    if (!session.SaveClick()) {
        return refused("cannot write " + *user.saveFile, {});
    }
    return kOk;
}

} // namespace orbedit::cli
