#pragma once
// The temporary files the editor is writing (a save, a screenshot), known so
// that a signal that ends the editor takes them along instead of leaving
// them hidden beside the files they were to replace.

// Starts following the temporary files of every safe write (once is enough).
void FollowWrittenTemporaries();

// Removes the temporary files being written now; called just before the
// editor ends on a signal, while their writes stand still.
void RemoveWrittenTemporaries();
