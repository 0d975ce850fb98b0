#include "app/MessageTable.h"

#include <algorithm>
#include <cctype>

namespace orbedit::app {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::map<std::string, std::string> MessageTable::englishTexts() {
    return {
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
        {"v_025", "Update completed successfully. Press OK to refresh the data."},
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
    };
}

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
    };
}

MessageTable::MessageTable() {
    // The window's own texts before any language file is applied: French where the program has them.
    m_texts = englishTexts();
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
    m_labels = {
        {"opd1_1", "Fichier Chaine "},    {"opd1_2", "Ouvrir fichier chaines ZCN"},
        {"opd2_1", "Fichier Update ZCN"}, {"opd2_2", "Ouvrir fichier Update ZCN"},
        {"opd3_1", "Fichier Langue"},     {"opd3_2", "Ouvrir fichier langue"},
        {"opd4_1", "Fichier Skin"},       {"opd4_2", "Ouvrir fichier skin"},
        {"opd5_1", "Fichier U2C"},        {"opd5_2", "Ouvrir fichier U2C"},
    };
}

std::string MessageTable::text(const std::string& key) const {
    const auto it = m_texts.find(lower(key));
    return it == m_texts.end() ? std::string() : it->second;
}

void MessageTable::setText(const std::string& key, const std::string& value) {
    m_texts[lower(key)] = value;
}

bool MessageTable::hasKey(const std::string& key) const {
    return m_texts.count(lower(key)) != 0;
}

std::string MessageTable::labelCaption(const std::string& label) const {
    const auto it = m_labels.find(lower(label));
    return it == m_labels.end() ? std::string() : it->second;
}

void MessageTable::setLabelCaption(const std::string& label, const std::string& caption) {
    m_labels[lower(label)] = caption;
}

} // namespace orbedit::app
