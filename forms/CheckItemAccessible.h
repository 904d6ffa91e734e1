#pragma once

// Checkable menu actions (the administrator item) as a screen reader's check
// items, for the whole application. Once is enough; further calls do nothing.
void InstallCheckItemAccessible();
