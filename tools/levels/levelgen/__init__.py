"""The level generator: one module per family of pieces (walls, hazards, goals), the lessons and
the chapters that put the pieces together, the checks that need no play, the
similarity measure, and the scene file."""
