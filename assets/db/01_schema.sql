-- The progress database. Readers take the columns by position, so the column order is part of the
-- file format: never reorder, only append.

-- The player's progress; the game reads the first row and writes the row with id 1.
CREATE TABLE Player (
  id INTEGER PRIMARY KEY,
  level INTEGER NOT NULL,
  card INTEGER NOT NULL,
  currentLevel INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  coin INTEGER NOT NULL
);

-- The deck: row k is deck position k (1-based). Rows are only ever updated.
CREATE TABLE Card (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  gold INTEGER NOT NULL,
  number INTEGER NOT NULL,
  delay INTEGER NOT NULL
);

-- Bought items: priced cards by name, and "Slot 1" / "Slot 2".
CREATE TABLE Shop (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  buying BOOLEAN NOT NULL
);
