-- What a brand-new player starts with: level 1 unlocked and chosen, the first card unlocked, no extra
-- slots, no coins.
INSERT INTO Player (id, level, card, currentLevel, slot, coin) VALUES (1, 1, 1, 1, 0, 0);

-- The first levels go to battle without the deck screen and show deck rows 1 .. level, so the deck
-- starts as the first eight progress cards in catalogue order: each level adds the card it unlocks.
INSERT INTO Card (id, name, gold, number, delay) VALUES
  (1, 'Monkey', 100, 1, 1),
  (2, 'Hamster', 50, 2, 1),
  (3, 'Wizard', 150, 3, 3),
  (4, 'Stone', 50, 4, 2),
  (5, 'Shrew', 25, 5, 3),
  (6, 'Ice', 175, 6, 1),
  (7, 'Snake', 150, 7, 2),
  (8, 'Double', 200, 8, 1);

-- Nothing bought yet: the Shop table starts empty.
