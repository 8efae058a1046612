// SPDX-License-Identifier: GPL-3.0-or-later
// lotto-report: the analyser's figures as CSV, export and import of the draws, the change log,
// and each screen drawn into an image.
#include "report/report_command.h"

int main(int argc, char** argv) { return lotto::RunReportMain(argc, argv); }
