#include "request/form_data.h"

#include "base/cp1252.h"

namespace qmx::request {

const std::array<TProduct, 9> Products{{
    {"RadioBOrvane", "ORVANE Lettore vocale della lingua italiana (con sintesi vocale TTS italiano)", 1,
     "700 Mb", "ORVANE-Lettore-vocale-della-lingua-italiana", false, true},
    {"RadioBTavello", "ORVANE TAVELLO (soft.per didattica con sintesi vocale TTS italiano)", 4, "900 Mb",
     "ORVANE-TAVELLO", false, true},
    {"RadioBMirento", "ORVANE MIRENTO (con sintesi vocale TTS italiano)", 38, "750 Mb", "ORVANE-MIRENTO",
     false, true},
    {"RadioBBrisale", "ORVANE Brisale (con sintesi vocale TTS italiano)", 40, "750 Mb", "ORVANE-Brisale",
     false, true},
    {"RadioBNumariaIta", "TAVELLO NUMARIA (in italiano)", 56, "40 Mb", "TAVELLO-NUMARIA-(italiano)", true,
     false},
    {"RadioBNumariaIng", "TAVELLO NUMARIA (english language)", 44, "40 Mb", "TAVELLO-NUMARIA-(English)", true,
     false},
    {"RadioBNumariaFra", "TAVELLO NUMARIA (language françaises)", 39, "40 Mb", "TAVELLO-NUMARIA-(francaises)",
     true, false},
    {"RadioBNumariaEsp", "TAVELLO NUMARIA (en español)", 53, "40 Mb", "TAVELLO-NUMARIA-(Espanol)", true,
     false},
    {"RadioBCorvenda", "ORVANE CORVENDA (con sintesi vocale TTS italiano)", 28, "750 Mb", "ORVANE-CORVENDA",
     false, false},
}};

std::string TProduct::Caption() const {
    return Cp1252FromUtf8(Text) + std::string(std::size_t(Blanks), ' ') + Size;
}

const char* const LicenceText =
    "CONTRATTO DI LICENZA D'USO. Il presente contratto regola l'uso dei prodotti software di QMX SOFTWARE "
    "(ORVANE Lettore vocale, ORVANE TAVELLO, ORVANE MIRENTO, ORVANE Brisale, ORVANE CORVENDA, TAVELLO "
    "NUMARIA) "
    "forniti gratuitamente alle Scuole. La copia fornita può essere installata sul solo PC su cui è stata "
    "compilata la richiesta e non può essere ceduta, venduta o distribuita a terzi. Il software è fornito "
    "\"così com'è\", senza garanzie di alcun tipo; QMX SOFTWARE non risponde di danni derivanti dal suo uso. "
    "Accettando, l'utente dichiara di aver letto e di accettare le presenti condizioni.";

const char* const PrivacyText =
    "ITALIANO: Autorizzo QMX SOFTWARE al trattamento dei dati personali qui inseriti al solo fine di evadere "
    "la richiesta. ENGLISH: I authorize QMX SOFTWARE to process the personal data entered here for the sole "
    "purpose of handling this request. FRANÇAIS: J'autorise QMX SOFTWARE à traiter les données personnelles "
    "saisies ici dans le seul but de traiter cette demande. ESPAÑOL: Autorizo a QMX SOFTWARE a tratar los "
    "datos "
    "personales introducidos aquí con el único fin de atender esta solicitud.";

const char* const NotSentQuestion =
    "The data have NOT been sent.\r\nI dati NON sono stati inviati.\r\n"
    "WOULD YOU LIKE TO COMPLETE THE PROCEDURE?\r\nVUOI COMPLETARE LA PROCEDURA?";

// 23 blanks before 12 characters, 35 bytes in all; plain ASCII, so it reads the same in UTF-8 and
// Windows-1252.
std::string NotSentCaption() { return std::string(23, ' ') + "QMX SOFTWARE"; }

const char* const CloseQuestion = "Chiudere?";

std::string CloseCaption() { return std::string(19, ' ') + "QMX SOFTWARE"; }

}  // namespace qmx::request
