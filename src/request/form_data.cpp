#include "request/form_data.h"

#include "base/cp1252.h"

const std::array<TProduct, 9> Products{{
    {"RadioBOrvane", "ORVANE Lettore vocale della lingua italiana (con sintesi vocale TTS italiano)", 1, "700 Mb",
     "ORVANE-Lettore-vocale-della-lingua-italiana", false, true},
    {"RadioBTavello", "ORVANE TAVELLO (soft.per didattica con sintesi vocale TTS italiano)", 4, "900 Mb",
     "ORVANE-TAVELLO", false, true},
    {"RadioBMirento", "ORVANE MIRENTO (con sintesi vocale TTS italiano)", 38, "750 Mb", "ORVANE-MIRENTO", false, true},
    {"RadioBBrisale", "ORVANE Brisale (con sintesi vocale TTS italiano)", 40, "750 Mb", "ORVANE-Brisale", false, true},
    {"RadioBNumariaIta", "TAVELLO NUMARIA (in italiano)", 56, "40 Mb", "TAVELLO-NUMARIA-(italiano)", true, false},
    {"RadioBNumariaIng", "TAVELLO NUMARIA (english language)", 44, "40 Mb", "TAVELLO-NUMARIA-(English)", true, false},
    {"RadioBNumariaFra", "TAVELLO NUMARIA (language françaises)", 39, "40 Mb", "TAVELLO-NUMARIA-(francaises)", true,
     false},
    {"RadioBNumariaEsp", "TAVELLO NUMARIA (en español)", 53, "40 Mb", "TAVELLO-NUMARIA-(Espanol)", true, false},
    {"RadioBCorvenda", "ORVANE CORVENDA (con sintesi vocale TTS italiano)", 28, "750 Mb", "ORVANE-CORVENDA", false,
     false},
}};

std::string TProduct::Caption() const { return Cp1252FromUtf8(Text) + std::string(std::size_t(Blanks), ' ') + Size; }

const char* const LicenceText =
    "CONTRATTO DI LICENZA D'USO. Il presente contratto regola l'uso dei prodotti software di QMX SOFTWARE "
    "(ORVANE Lettore vocale, ORVANE TAVELLO, ORVANE MIRENTO, ORVANE Brisale, ORVANE CORVENDA, TAVELLO NUMARIA) "
    "forniti gratuitamente alle Scuole. La copia fornita può essere installata sul solo PC su cui è stata "
    "compilata la richiesta e non può essere ceduta, venduta o distribuita a terzi. Il software è fornito "
    "\"così com'è\", senza garanzie di alcun tipo; QMX SOFTWARE non risponde di danni derivanti dal suo uso. "
    "Accettando, l'utente dichiara di aver letto e di accettare le presenti condizioni.";

const char* const PrivacyText =
    "ITALIANO: Autorizzo QMX SOFTWARE al trattamento dei dati personali qui inseriti al solo fine di evadere "
    "la richiesta. ENGLISH: I authorize QMX SOFTWARE to process the personal data entered here for the sole "
    "purpose of handling this request. FRANÇAIS: J'autorise QMX SOFTWARE à traiter les données personnelles "
    "saisies ici dans le seul but de traiter cette demande. ESPAÑOL: Autorizo a QMX SOFTWARE a tratar los datos "
    "personales introducidos aquí con el único fin de atender esta solicitud.";

const char* const NotSentQuestion =
    "The data have NOT been sent.\r\nI dati NON sono stati inviati.\r\n"
    "WOULD YOU LIKE TO COMPLETE THE PROCEDURE?\r\nVUOI COMPLETARE LA PROCEDURA?";

std::string NotSentCaption() { return std::string(23, ' ') + "QMX SOFTWARE"; }

const char* const CloseQuestion = "Chiudere?";

std::string CloseCaption() { return std::string(19, ' ') + "QMX SOFTWARE"; }

namespace {

constexpr std::array<TCmdTexts, 16> CmdTexts = {{
    {"ChangeDir   success", "ChangeDir   failure", "ChangeDir not supported by this server"},
    {"MakeDir   success", "MakeDir   failure", "MakeDir not supported by this server"},
    {"Delete   success", "Delete   failure", "Delete not supported by this server"},
    {"RemoveDir   success", "RemoveDir   failure", "RemoveDir not supported by this server"},
    {"List   success", "List   failure", "List not supported by this server"},
    {"Rename   success", "Rename   failure", "Rename not supported by this server"},
    {"UploadRestore   success", "UploadRestore   failure", "UploadRestore not supported by this server"},
    {"DownloadRestore   success", "DownloadRestore   failure", "DownloadRestore not supported by this server"},
    {"Download   success", "Download   failure", "Download not supported by this server"},
    {"Upload   success", "Upload   failure", "Upload not supported by this server"},
    {"UploadAppend   success", "UploadAppend   failure", "UploadAppend not supported by this server"},
    {"ReInit   success", "ReInit   failure", "Reinitialize not supported by this server"},
    {"Allocate   success", "Allocate   failure", "Allocate not supported by this server"},
    {"NList   success", "NList   failure", "NList not supported by this server"},
    {"DoCommand   success", "DoCommand   failure", "DoCommand not supported by this server"},
    {nullptr, nullptr, "CurrentDir not supported by this server"},
}};

}  // namespace

const TCmdTexts* CmdTextsOf(int Code) {
    return Code >= 0 && std::size_t(Code) < CmdTexts.size() ? &CmdTexts[std::size_t(Code)] : nullptr;
}

std::string ReplyExcerpt(const std::string& Reply) {
    std::string out;
    std::size_t lines = 0, width = 0;
    bool cut = false;
    for (std::size_t i = 0; i < Reply.size(); ++i) {
        const char c = Reply[i];
        if (c == '\r' && i + 1 < Reply.size() && Reply[i + 1] == '\n') continue;
        if (c == '\n') {
            if (++lines == ReplyExcerptLines) {
                cut = i + 1 < Reply.size();
                break;
            }
            out += "\r\n";
            width = 0;
            continue;
        }
        if (width == ReplyExcerptWidth) {
            // The rest of an over-long line is left out.
            cut = true;
            continue;
        }
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        ++width;
    }
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    if (cut) out += " ...";
    return out;
}
