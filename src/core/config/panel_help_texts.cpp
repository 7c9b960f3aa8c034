/*
 * Maps a panel control to the fixed text its help popup shows. The function is one switch over the
 * control's id whose cases return string literals, so it keeps no state and can be called at any
 * time and in any order. The returned views point at literals, which live as long as the program,
 * so a caller need not copy them to keep them valid.
 */
#include "core/config/panel_help_texts.h"

namespace kavrel {

// Letter for letter as the sensor's users know them, spelling included.
std::string_view panelHelpText(PanelControl id) {
    // Every case returns, so none falls through into the next. Because of the default, a new
    // control compiles without a case here and simply has an empty text until one is added.
    switch (id) {
        // Adjacent literals are joined at compile time with nothing between them, so the space
        // before a closing quote is what keeps "the" and "sensor." apart. Only \n starts a new
        // line in the popup.
        case PanelControl::DROPevalmode:
            return "EVALUATION-MODE:\nDrop-down element to select an\nevaluation mode at the "
                   "sensor.";
        case PanelControl::DROPcalcmode:
            return "EVALUATION-MODE:\nDrop-down element to select an evaluation mode at the "
                   "sensor.";
        case PanelControl::NUMcorrthd:
            return "CORRELATION THRESHOLD:\nNumerical input to set a threshold 0..100% for the "
                   "correlation coefficient.\nThe correletion coefficient for 5 spectras can be "
                   "stored in the teach-table.";
        case PanelControl::DROPcorrthd:
            return "CORRELATION SWITCH:\nEnable / Disable the correlation evaluation.";
        case PanelControl::DROPoutmode:
            return "DIGITAL OUTMODE:\nDrop-down element to change the output\nmode of the "
                   "digital outputs OUTx,\nof the sensor: BINARY or DIRECT";
        case PanelControl::DROPholdtime:
            return "OUTPUT HOLD-TIME [ms]:\nDrop-down element to change the output \nhold time "
                   "in milliseconds.";
        case PanelControl::DROPstructgroup:
            return "STRUCTURE-GROUP:\nEnable / Disable structure - group evaluation.";
        case PanelControl::DROPaverage:
            return "AVERAGE MEAN VALUE:\nDrop-down element to set the how many evaluation "
                   "results are filled into an average ring-buffer.";
        case PanelControl::DROPmaxminwindow:
            return "MAX/MIN WINDOW-SIZE:\nDrop-down element to set the number of pixel for "
                   "max-min calculation.";
        case PanelControl::DROP_TrigMode:
            return "EXT-IN0-TRIG-MODE:\nSelect a working-mode at the sensor in combination with "
                   "the external IN0 digital input <pin3>.";
        case PanelControl::SLIDEexposureTime:
            return "EXPOSURE-TIME [ms]:\nWith this slider the exposure time of the receiver can "
                   "be set.";
        case PanelControl::SLIDEPower:
            return "SLIDE POWER:\nWith this slider the led power of the light-source can be set.";
        case PanelControl::DROPpowerMode:
            return "DROP POWER-MODE:\nWith this drop-down element the working mode of the power "
                   "/ exposure-time control can be set.";
        // The three spaces after "HIGH RESOLUTION" bring its ":=" to the same column as in the
        // NORMAL line, as long as the popup uses a fixed-width font.
        case PanelControl::DROPvideoMode:
            return "DROP VIDEO-MODE:\nWith this drop-down element the working mode of the "
                   "receiver can be set. \nNORMAL RESOLUTION := every 2nd pixel is used\nHIGH "
                   "RESOLUTION   := 1:1 pixel evaluation";
        case PanelControl::NUMfreqbeg:
            return "NUM FREQ-BEGIN:\nWith this input field the begin of evaluation in the "
                   "frequency-spectra is set.";
        // By the formula in the text, equal areas A and B give 511.5 and an empty B gives 1023,
        // the top of the scale.
        case PanelControl::NUMsplitfreq:
            return "NUM SPLIT-FREQUENCY:\nWith this input field the splitting frequency can be "
                   "set. At this frequency thd A and B areas for calculation of NORM "
                   "AREA=1023*A/(A+B) are set.";
        case PanelControl::NUMfreqend:
            return "NUM FREQ-END:\nWith this input field the end of evaluation in the "
                   "frequency-spectra is set.";
        // The PICBTNfir buttons stand for bits 1, 2 and 4 of firFilterType (see
        // spectrumFunctionsShown), so several can be on together.
        case PanelControl::PICBTNfir1:
            return "FREQUENCY <N>:\nActivate an average calculation of <N-POINT> highest "
                   "frequency signal-levels in sprectra. \nThe result is shown in the "
                   "frequency-spectra with a red cursor.";
        case PanelControl::PICBTNfir2:
            return "AMPLITUDE <N>:\nActivate an average calculation of <N-POINT> highest "
                   "amplitude signal-levels in sprectra.\nThe result is shown in the "
                   "frequency-sprectra with a black cursor.";
        case PanelControl::PICBTNfir3:
            return "SPECTRA SUM <N=2>:\nActivate the summation of two consecutive "
                   "frequency-spectra.\nThe sum of 2 spectra is then evaluated.";
        // A default-constructed view has size 0 and a null data(), so test it with empty() and
        // don't hand data() to code that expects a C string.
        default:
            return {};
    }
}

}  // namespace kavrel
