/*
 * Holds the program's translatable texts in two case-insensitive maps: messages by key, and the
 * captions of the hidden labels that dialogs read. It also maps the program's built-in French
 * texts back to their keys, so that a language file can translate them. The constructor starts
 * from the English table, lays the French defaults of the fixed texts and of several messages over
 * it, and builds the reverse map from each fixed text to its key. setText and setLabelCaption then
 * overwrite entries as a language file is applied. localized looks a text the program produced up
 * in the reverse map and returns the current translation.
 */
#include "app/MessageTable.h"

#include <algorithm>
#include <cctype>

namespace orbedit::app {

namespace {

// Lowercases byte by byte through unsigned char, because std::tolower on a negative char (any byte
// of a UTF-8 multibyte sequence) is undefined. Under the default "C" locale, bytes at or above
// 0x80 come back unchanged. Every key stored or looked up passes through here, so "V_001" and
// "v_001" reach the same entry.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The fixed texts the program shows in French by default: key, French default, English; and, where the program
// produces another text than the French default shows (a panel title it names in English), that text.
struct FixedText {
    // Stored in m_texts without lower(), so it must already be lowercase for text() to find it.
    const char* key;
    // Shown before any language file is applied. Unless source is set, it is also the exact,
    // case-sensitive text that localized() recognises.
    const char* french;
    // What englishTexts() gives for the key.
    const char* english;
    // When set, localized() recognises this text instead of the French default. For example,
    // "Change Options Satellite" maps to txt_title_sat_change, and "Modification Satellite" is
    // then not recognised.
    const char* source = nullptr;
};

// Each entry feeds both tables: englishTexts() puts its English under its key, and the constructor
// puts its French there and fills the reverse lookup. If two entries had the same recognised text,
// the later one's key would end up in m_fixedKeys, because the constructor assigns in order.
const FixedText kFixedTexts[] = {
    {"txt_err0", "Erreur[0] : Mauvais format de fichier. ", "Error[0]: Wrong file format. "},
    {"txt_err0u", "Erreur[0] : Mauvais format de fichier M.A.J", "Error[0]: Wrong format of the update file"},
    {"txt_err1", "Erreur[1] : Ne peut ouvrir le fichier ZCN.\n", "Error[1]: Cannot open the ZCN file.\n"},
    {"txt_err1u", "Erreur[1] : Ne peut ouvrir le fichier. (déjà ouvert  ?\?).\n",
     "Error[1]: Cannot open the file (already open?).\n"},
    {"txt_err2", "Erreur[2] : Mauvais format de fichier...!", "Error[2]: Wrong file format...!"},
    {"txt_err3", "Erreur[3] : Mauvais format de fichier... !", "Error[3]: Wrong file format... !"},
    {"txt_err4", "Erreur[4] : Mauvais CRC. Fichier corrompu!", "Error[4]: Wrong CRC. The file is corrupt!"},
    {"txt_err5", "Erreur: Fichier corrompu ou incompatible.", "Error: The file is corrupt or incompatible."},
    {"txt_err6", "Erreur[6] : Mauvaises données transponder.Fichier corrompu!",
     "Error[6]: Bad transponder data. The file is corrupt!"},
    {"txt_err7", "Erreur[7] : Mauvaises données service. Fichier corrompu!",
     "Error[7]: Bad service data. The file is corrupt!"},
    {"txt_err8", "Erreur[8] : Ne peut décompresser les data...!", "Error[8]: Cannot decompress the data...!"},
    {"txt_read", "Problème lecture de fichier.", "Problem reading the file."},
    {"txt_err2u", "Erreur[2] : Mauvais format de fichier, Ceci n'est pas un fichier VORN!",
     "Error[2]: Wrong file format, this is not a VORN file!"},
    {"txt_err3u", "Erreur[3] : Mauvais format de fichier...!", "Error[3]: Wrong file format...!"},
    {"txt_err4u", "Erreur[4] : Mauvais CRC, Fichier M.A.J corrompu!",
     "Error[4]: Wrong CRC, the update file is corrupt!"},
    {"txt_err5u", "Erreur[5] : Mauvaises données Config, Fichier M.A.J corrompu!",
     "Error[5]: Bad config data, the update file is corrupt!"},
    {"txt_err6u", "Erreur[6] : Mauvaises données transpondeur, Le fichier M.A.J est corrompu!",
     "Error[6]: Bad transponder data, the update file is corrupt!"},
    {"txt_err7u", "Erreur[7] : Mauvaises données service, Fichier M.A.J corrompu!",
     "Error[7]: Bad service data, the update file is corrupt!"},
    {"txt_err8u", "Error[8] : Ne peut décompresser les data!", "Error[8]: Cannot decompress the data!"},
    {"txt_readu", "Probléme lecture du fichier M.A.J.", "Problem reading the update file."},
    {"txt_save8", "Niveau[8] : Ne peut créer le nouveau fichier ZCN.", "Level[8]: Cannot create the new ZCN file."},
    {"txt_save9", "Niveau[9] : Ne peut créer le nouveau fichier ZCN.", "Level[9]: Cannot create the new ZCN file."},
    {"txt_save10", "Level[10] : Erreur[8] : Ne peut compresser le fichier...!",
     "Level[10]: Error[8]: Cannot compress the file...!"},
    {"txt_t_file", "Erreur Fichier", "File Error"},
    {"txt_t_file2", "Erreur fichier", "File error"},
    {"txt_t_fileu", "Erreur Fichier M.A.J", "Update File Error"},
    {"txt_t_crc", "Erreur CRC", "CRC Error"},
    {"txt_t_config", "Erreur Config", "Config Error"},
    {"txt_t_tp", "Erreur Tp", "Transponder Error"},
    {"txt_t_list", "Erreur List", "Service List Error"},
    {"txt_t_inflate", "Erreur Decompression Error", "Decompression Error"},
    {"txt_t_inflateu", "Erreur décompression", "Decompression error"},
    {"txt_t_error", "Erreur", "Error"},
    {"txt_t_compress", "Erreur Compression", "Compression Error"},
    {"txt_s_saving", "Sauvegarde....", "Saving...."},
    {"txt_s_create", "Erreur de création de fichier.", "Error creating the file."},
    {"txt_s_created", "Le nouveau fichier a été créé avec succès.", "The new file was created successfully."},
    {"txt_s_compress", "Erreur de compression des données!", "Error compressing the data!"},
    {"txt_freq", "Fréq", "Freq"},
    {"txt_freq_u", "Fréq.", "Freq."},
    {"txt_of_which", "dont", "of which"},
    {"txt_transponders", "Transpondeurs", "Transponders"},
    // The lists' and options' own texts.
    {"txt_languages", "Langage", "Languages"},
    {"txt_channels", "Chaînes", "Channels"},
    {"txt_all_satellites", "Tous Satellites", "All satellites"},
    {"txt_all_systems", "Tous Systèmes", "All systems"},
    {"txt_all_providers", "Tous Providers", "All providers"},
    {"txt_all_languages", "Tous Langages", "All languages"},
    // The editing panels' titles, in one style in either language.
    {"txt_title_sat_add", "Ajout Satellite", "Add Satellite"},
    {"txt_title_sat_change", "Modification Satellite", "Change Satellite", "Change Options Satellite"},
    {"txt_title_tp_add", "Ajout Transpondeur", "Add Transponder", "Add Transponder"},
    {"txt_title_tp_change", "Modification Transpondeur", "Change Transponder", "Change Transponder"},
    {"txt_title_chan_add", "Ajout Chaîne", "Add Channel", "Add Channel"},
    {"txt_title_chan_change", "Modification Chaîne", "Change Channel", "Change Channel Setting"},
    // Messages the update and conversion commands show.
    {"txt_merge_max_sats", "La MAJ est impossible. Le maximum de Satellites est 80",
     "The update is impossible. The maximum number of satellites is 80"},
    {"txt_save9u", "Niveau[9] : Ne peut créer le fichier mise à jour ZCN.",
     "Level[9]: Cannot create the ZCN update file."},
};

} // namespace

// Builds the literal messages first, then writes every fixed text's English under its key. A key
// present in both lists would therefore end with the fixed table's English.
std::map<std::string, std::string> MessageTable::englishTexts() {
    std::map<std::string, std::string> texts = {
        {"v_001", "WARNING! A file is already loaded into memory. Continue anyway? "},
        {"v_002", "Detected Model: "},
        {"v_003", "Would you really exiting application ?"},
        {"v_004", "No file channel loaded in memory..."},
        {"v_005", "Sorry. This option has been moved in QUMIR (Vorn Channels Import & Converter)"},
        {"v_006", "Results cleaning - Items removed"},
        {"v_007", "WARNING! You chose the advanced options. Be sure of your choice. Would you like to continue?"},
        {"v_008", "Please wait! Reading data ..."},
        {"v_009", "Wait! Loading and conversion of data update"},
        {"v_010", "WARNING! First load a ZCN File for update"},
        {"v_011", "Wait - Grouping data ..."},
        {"v_012", "VORN Channel Files (*.zcn)|*.ZCN"},
        {"v_013", "Do you want to remove the satellite "},
        {"v_014", "You need to 'Transponder Mode' to perform this operation. The program will place you in this mode. "
                  "Select the satellite and then try again."},
        {"v_015", "SECOND AND LAST WARNING!"},
        {"v_016", "Do you really want to delete this transponder ?"},
        {"v_017", "TV channels"},
        {"v_018", "Radio Channels"},
        {"v_019", "Sorry You have reached the maximum number of channels to add"},
        {"v_020", "Select (or create) first, a transponder and then repeat the operation!"},
        {"v_021", "You must select the channel to change or delete."},
        {"v_022", "Do you really want to delete this channel ?"},
        {"v_023", "Remove Transponder"},
        {"v_024", "Start Update for"},
        // The lists are already refreshed when the box shows: there is nothing to press OK for.
        {"v_025", "Update completed successfully."},
        {"v_026", "Please wait! Re-indexing service being ..."},
        {"v_027", "Do you really want to delete the contents of the trash?"},
        {"v_028", "Your file was successfully created."},
        {"v_029", ""},
        {"v_030", ""},
        {"unsaved_title", "Unsaved changes"},
        {"unsaved_question", "Do you want to save your changes?"},
        {"unsaved_open", "The channel list has changes that are not saved. Another file is about to be opened."},
        {"unsaved_close", "The channel list has changes that are not saved. The program is about to close."},
        {"unsaved_empty", "The channel list has changes that are not saved. It is about to be emptied."},
        {"fav_full", "Favourite list %1 is full: it holds at most %2 channels (%3 too many)."},
        {"fav_update_only", "Channels marked (*) exist only in the update file: merge them into the channel list "
                            "first, then add them to a favourite list."},
        {"fav_one_row", "Nothing to move: the list has only one row."},
        {"fav_group_row", "A group row is not a channel: choose a channel row."},
        {"fav_same_list", "The channel is in this list already."},
        {"fx_ref_filter", "Channel files and channel lists (*.zcn *.csv)|*.ZCN;*.CSV"},
        {"fx_ref_title", "Apply favourites from another file"},
        {"fx_read_failed", "%1 cannot be read: %2."},
        {"fx_bad_csv", "%1 is not a channel list exported by this program (%2)."},
        {"fx_status", "Favourites applied: %1 of %2 entries matched."},
        {"fx_status_cut", "Lists longer than %1 entries were cut."},
        {"fx_report_caption", "Favourites applied from %1"},
        {"fx_list_line", "List %1: %2 of %3 entries matched"},
        {"fx_list_by_name", "(%1 by their name alone: check them)"},
        {"fx_list_cut", "(the first %1 kept: this model's lists hold no more)"},
        {"fx_col_list", "List"},
        {"fx_col_position", "Position"},
        {"fx_col_name", "Name"},
        {"fx_col_satellite", "Satellite"},
        {"fx_col_result", "Result"},
        {"fx_table", "Entries not found or found by their name alone"},
        {"fx_not_found", "Not found"},
        {"fx_by_name", "Found by its name alone, on %1"},
        {"fx_all_matched", "Every entry was matched."},
        {"fx_csv_filter", "CSV channel lists (*.csv)|*.CSV"},
        {"fx_export_title", "Export channel list"},
        {"fx_export_failed", "The channel list could not be written to %1 (%2)."},
        {"fx_exported", "Channel list exported to %1 (%2 channels)."},
        {"fx_copied", "The report is on the clipboard."},
        {"scan_title", "Scan table"},
        {"scan_result", "%1 transponders added, %2 already present, %3 blocks skipped"},
        {"scan_other_position", "The table %1 is for %2; the satellite %3 is at %4. Import its transponders anyway?"},
    };
    for (const FixedText& f : kFixedTexts) {
        texts[f.key] = f.english;
    }
    return texts;
}

// Uses the same keys as the French m_labels set in the constructor, so either set answers every
// label the dialogs ask for.
std::map<std::string, std::string> MessageTable::englishLabelCaptions() {
    return {
        {"opd1_1", "Channel Files"},
        {"opd1_2", "Open ZCN Files"},
        {"opd2_1", "Update Channel Files"},
        {"opd2_2", "Open ZCN Update Files"},
        {"opd3_1", "Language Files"},
        {"opd3_2", "Open Language File"},
        {"opd4_1", "Skin Files"},
        {"opd4_2", "Open Skin File"},
        {"opd5_1", "U2C Files"},
        {"opd5_2", "Open U2C File"},
        {"opd6_1", "DVBv5 scan tables"},
        {"opd6_2", "Import transponders from a scan table"},
    };
}

// The French defaults are laid over the English table rather than built on their own. A key with
// no French here (v_003, v_005, ...) keeps its English text, and hasKey stays true for every key
// that englishTexts() knows.
MessageTable::MessageTable() {
    // The window's own texts before any language file is applied: French where the program has them.
    m_texts = englishTexts();
    // For each fixed text, the French becomes the current text, and the reverse map is keyed by
    // source when present, otherwise by the French. For example, the entry for txt_title_tp_add
    // makes localized("Add Transponder") return text("txt_title_tp_add"), which is "Ajout
    // Transpondeur" until a language file changes it.
    for (const FixedText& f : kFixedTexts) {
        m_texts[f.key] = f.french;
        m_fixedKeys[f.source != nullptr ? f.source : f.french] = f.key;
    }
    // These messages also get French defaults. The other keys of v_001..v_030 stay English until a
    // language file sets them.
    m_texts["v_001"] = "ATTENTION ! Un fichier est déjà chargé en mémoire. Continuer quand même ?";
    m_texts["v_002"] = "Modèle detecté: ";
    m_texts["v_004"] = "Pas de fichier chaîne en mémoire...";
    m_texts["v_012"] = "Fichier Chaînes VORN (*.zcn)|*.ZCN";
    m_texts["v_028"] = "Votre ficher a été créé avec succès.";
    m_texts["unsaved_title"] = "Modifications non sauvegardées";
    m_texts["unsaved_question"] = "Voulez-vous sauvegarder vos modifications ?";
    m_texts["unsaved_open"] =
        "La liste de chaînes a des modifications non sauvegardées. Un autre fichier va être ouvert.";
    m_texts["unsaved_close"] = "La liste de chaînes a des modifications non sauvegardées. Le programme va se fermer.";
    m_texts["unsaved_empty"] = "La liste de chaînes a des modifications non sauvegardées. Elle va être vidée.";
    m_texts["fav_full"] = "La liste de favoris %1 est pleine : elle contient au plus %2 chaînes (%3 de trop).";
    m_texts["fav_update_only"] = "Les chaînes marquées (*) n'existent que dans le fichier de mise à jour : "
                                 "fusionnez-les d'abord, puis ajoutez-les à une liste de favoris.";
    m_texts["fav_one_row"] = "Rien à déplacer : la liste n'a qu'une ligne.";
    m_texts["fav_group_row"] = "Une ligne de groupe n'est pas une chaîne : choisissez une chaîne.";
    m_texts["fav_same_list"] = "La chaîne est déjà dans cette liste.";
    m_texts["fx_ref_filter"] = "Fichiers chaînes et listes de chaînes (*.zcn *.csv)|*.ZCN;*.CSV";
    m_texts["fx_ref_title"] = "Appliquer les favoris d'un autre fichier";
    m_texts["fx_read_failed"] = "%1 ne peut pas être lu : %2.";
    m_texts["fx_bad_csv"] = "%1 n'est pas une liste de chaînes exportée par ce programme (%2).";
    m_texts["fx_status"] = "Favoris appliqués : %1 entrées sur %2 retrouvées.";
    m_texts["fx_status_cut"] = "Les listes de plus de %1 entrées ont été coupées.";
    m_texts["fx_report_caption"] = "Favoris appliqués depuis %1";
    m_texts["fx_list_line"] = "Liste %1 : %2 entrées sur %3 retrouvées";
    m_texts["fx_list_by_name"] = "(%1 par leur nom seul : vérifiez-les)";
    m_texts["fx_list_cut"] = "(les %1 premières gardées : les listes de ce modèle n'en tiennent pas plus)";
    m_texts["fx_col_list"] = "Liste";
    m_texts["fx_col_position"] = "Position";
    m_texts["fx_col_name"] = "Nom";
    m_texts["fx_col_satellite"] = "Satellite";
    m_texts["fx_col_result"] = "Résultat";
    m_texts["fx_table"] = "Entrées introuvables ou retrouvées par leur nom seul";
    m_texts["fx_not_found"] = "Introuvable";
    m_texts["fx_by_name"] = "Retrouvée par son nom seul, sur %1";
    m_texts["fx_all_matched"] = "Toutes les entrées ont été retrouvées.";
    m_texts["fx_csv_filter"] = "Listes de chaînes CSV (*.csv)|*.CSV";
    m_texts["fx_export_title"] = "Exporter la liste des chaînes";
    m_texts["fx_export_failed"] = "La liste des chaînes n'a pas pu être écrite dans %1 (%2).";
    m_texts["fx_exported"] = "Liste des chaînes exportée dans %1 (%2 chaînes).";
    m_texts["fx_copied"] = "Le rapport est dans le presse-papiers.";
    m_texts["scan_title"] = "Table de scan";
    m_texts["scan_result"] = "%1 transpondeurs ajoutés, %2 déjà présents, %3 blocs ignorés";
    m_texts["scan_other_position"] =
        "La table %1 est pour %2, le satellite %3 est à %4. Importer ses transpondeurs quand même ?";
    // Replaces the label map whole. The literal keys are lowercase, matching what labelCaption
    // looks up after lower().
    m_labels = {
        {"opd1_1", "Fichier Chaine "},      {"opd1_2", "Ouvrir fichier chaines ZCN"},
        {"opd2_1", "Fichier Update ZCN"},   {"opd2_2", "Ouvrir fichier Update ZCN"},
        {"opd3_1", "Fichier Langue"},       {"opd3_2", "Ouvrir fichier langue"},
        {"opd4_1", "Fichier Skin"},         {"opd4_2", "Ouvrir fichier skin"},
        {"opd5_1", "Fichier U2C"},          {"opd5_2", "Ouvrir fichier U2C"},
        {"opd6_1", "Tables de scan DVBv5"}, {"opd6_2", "Importer les transpondeurs d'une table de scan"},
    };
}

// The key is lowercased before lookup, and an unknown key gives "". Use hasKey to tell an unknown
// key from a known key whose text is empty.
std::string MessageTable::text(const std::string& key) const {
    const auto it = m_texts.find(lower(key));
    return it == m_texts.end() ? std::string() : it->second;
}

// Inserts or overwrites, so a key the table never had is added and hasKey then reports it.
void MessageTable::setText(const std::string& key, const std::string& value) {
    m_texts[lower(key)] = value;
}

// Applies the same case folding as text(), so it answers for any spelling of a known key.
bool MessageTable::hasKey(const std::string& key) const {
    return m_texts.count(lower(key)) != 0;
}

// Matching is exact and case-sensitive on the whole text, trailing spaces and "\n" included (as in
// txt_err0). The found key's current text is returned, so once a language file sets txt_t_error,
// localized("Erreur") gives that translation. Any other string comes back unchanged.
std::string MessageTable::localized(const std::string& text) const {
    const auto key = m_fixedKeys.find(text);
    return key == m_fixedKeys.end() ? text : this->text(key->second);
}

// Same case folding as text(); an unknown label gives "".
std::string MessageTable::labelCaption(const std::string& label) const {
    const auto it = m_labels.find(lower(label));
    return it == m_labels.end() ? std::string() : it->second;
}

// Inserts or replaces the caption under the lowercased label, so a later labelCaption with any
// case finds it.
void MessageTable::setLabelCaption(const std::string& label, const std::string& caption) {
    m_labels[lower(label)] = caption;
}

} // namespace orbedit::app
