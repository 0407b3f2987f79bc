return GameTitle.shown != null;
