if (said(look
