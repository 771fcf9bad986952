// The conditions of the laws, ideas and policies are condition blocks of this folder: the start-up registers
// their maker before the politics definitions are read.
#pragma once

void RegisterPoliticsConditions();
