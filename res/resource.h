#pragma once
// Resource identifiers shared by the resource script and the Win32 layer.
#define IDI_APP 1
