#pragma once

void showUsageHelp();
