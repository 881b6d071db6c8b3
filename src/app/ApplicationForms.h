#pragma once

class AutoCreateTable;

// Puts the classes the program has into the start-up's table; the rest keep their stand-ins.
void RegisterApplicationForms(AutoCreateTable& table);
