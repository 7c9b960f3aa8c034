/*
 * Checks how settings that were sent are compared with those read back, and how the outcome is
 * worded. firstWriteDifference gives nullopt for equal values, otherwise a text for one mismatch
 * only. judgeWrite puts that text in front of the transmission message, or appends "verified" to
 * the message when nothing differs.
 */
#include "core/protocol/write_verification.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(WriteVerification, NamesTheFirstDifferingWordInWireOrder) {
    ParameterSet sent;
    ParameterSet read = sent;
    EXPECT_EQ(firstWriteDifference(sent, read), std::nullopt);

    read.average = 9;  // word 14: after "Ext.Trigger-Mode" on the wire, though not in the file
    read.extTriggerMode = 2;
    EXPECT_EQ(firstWriteDifference(sent, read), "Ext.Trigger-Mode sent 0, read 2");
    read = sent;
    read.spare = 1;  // passed through, never in a file, still compared
    EXPECT_EQ(firstWriteDifference(sent, read), "Spare sent 0, read 1");

    TeachTable table;
    TeachTable tableRead = table;
    EXPECT_EQ(firstWriteDifference(table, tableRead), std::nullopt);
    // The higher row is changed first, yet the lower one is reported: table order decides, not
    // order of change. Index 4 reads as row 5 in the text.
    tableRead.rows[20].group = 3;
    tableRead.rows[4].dmmv = 0;
    EXPECT_EQ(firstWriteDifference(table, tableRead), "teach row 5 DMMV sent 100, read 0");
}

TEST(WriteVerification, VerdictTexts) {
    const std::string sentText = "Transmission successful [SET0] - Line Ok!";
    ParameterSet params;
    params.calcMode = 3;
    TeachTable table;

    const WriteVerdict same = judgeWrite(sentText, params, table, ReadBack{params, table});
    EXPECT_TRUE(same.verified);
    EXPECT_EQ(same.statusText, "Transmission successful [SET0] - Line Ok! - verified");

    ReadBack changed{params, table};
    changed.params.calcMode = 5;
    // A second mismatch, in the table, stays out of the text because the parameters are reported
    // first.
    changed.table.rows[0].frequency = 0;
    const WriteVerdict differs = judgeWrite(sentText, params, table, changed);
    EXPECT_FALSE(differs.verified);
    EXPECT_EQ(
        differs.statusText,
        "VERIFY FAILED: Calc-Mode sent 3, read 5 - Transmission successful [SET0] - Line Ok!");

    // nullopt stands for a read-back that failed, which must not pass as verified.
    const WriteVerdict unread = judgeWrite(sentText, params, table, std::nullopt);
    EXPECT_FALSE(unread.verified);
    EXPECT_EQ(unread.statusText,
              "VERIFY FAILED: read-back failed - Transmission successful [SET0] - Line Ok!");
}

}  // namespace
}  // namespace kavrel
