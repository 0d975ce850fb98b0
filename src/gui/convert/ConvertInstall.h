#pragma once

namespace orbedit::gui {

class TfmMain;

// Puts the clean-up (the button " Rafraîchir et Nettoyer" on the first tab, its options panel, the results panel
// and the progress bar `pbar`), the model conversion ("Charger un fichier ZCN à convertir") and the U2C packages
// ("Ouvrir un fichier U2C", "Mettre à jour avec un fichier U2C") into the window.
void installCleanUpAndConversions(TfmMain& window);

} // namespace orbedit::gui
